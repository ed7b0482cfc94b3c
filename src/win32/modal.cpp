#include "win32/modal.h"

#include <vector>

#include "win32/application.h"
#include "win32/form.h"

namespace ui {

void ShowModally(Form& window)
{
    // A window kept hidden between showings may have been disabled by another
    // modal one meanwhile.
    ::EnableWindow(window.Handle(), TRUE);
    std::vector<HWND> disabled;
    for (Form* form : window.App().Forms()) {
        if (form != &window && !form->UsableOverModal() && ::IsWindowEnabled(form->Handle())) {
            ::EnableWindow(form->Handle(), FALSE);
            disabled.push_back(form->Handle());
        }
    }
    window.CenterOnDesktop();
    ::ShowWindow(window.Handle(), SW_SHOW);
    ::SetForegroundWindow(window.Handle());
    window.FocusFirstTabStop();

    window.App().RunWhile([&window] { return window.IsShowing(); });

    for (HWND other : disabled)
        ::EnableWindow(other, TRUE);
    // Back to the window it opened over.
    if (const HWND owner = ::GetWindow(window.Handle(), GW_OWNER); owner && ::IsWindowEnabled(owner))
        ::SetForegroundWindow(owner);
    else if (!disabled.empty())
        ::SetForegroundWindow(disabled.front());
}

}  // namespace ui
