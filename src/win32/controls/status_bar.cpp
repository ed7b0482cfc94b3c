#include "win32/controls/status_bar.h"

#include <commctrl.h>
#include <oleacc.h>

namespace ui {

StatusBar::StatusBar(Form* owner, std::wstring name, Control* parent, DesignRect bounds)
    : Control(owner, std::move(name), Kind::StatusBar, parent, bounds)
{
    // Placed like any other control: no parent alignment, no size grip.
    CreateWindowFor(STATUSCLASSNAMEW, L"", CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER);
    ::SendMessageW(Handle(), SB_SIMPLE, TRUE, 0);
    // The system's object reads no simple-mode text everywhere: the bar is
    // named after it.
    SetSpokenName([this] { return text_; });
}

LONG StatusBar::SpokenRole() const { return ROLE_SYSTEM_STATUSBAR; }

void StatusBar::SetSimpleText(std::wstring text)
{
    text_ = std::move(text);
    ::SendMessageW(Handle(), SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(text_.c_str()));
}

}  // namespace ui
