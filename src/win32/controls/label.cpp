#include "win32/controls/label.h"

#include "win32/form.h"
#include "win32/paint.h"

namespace ui {

namespace {

// One line of text as a label draws it. Measured in a memory DC like the
// screen: a window's own DC takes the system far longer to hand out, for the
// same extent.
SIZE TextExtent(HFONT font, const std::wstring& text)
{
    const UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    const SelectedObject selected(dc.Get(), font);
    RECT extent{};
    ::DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent,
                DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return {extent.right, extent.bottom};
}

}  // namespace

Label::Label(Form* owner, std::wstring name, Control* parent, DesignRect bounds, const std::wstring& caption)
    : Control(owner, std::move(name), Kind::Label, parent, bounds)
{
    // SS_NOTIFY: a label can be a link. One line, never wrapped. Made at the
    // size of its text when it is to fit it, rather than resized at once.
    fitsText_ = Owner()->LabelsFitText();
    CreateWindowFor(L"STATIC", caption, SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY | WS_GROUP, 0, nullptr,
                    fitsText_ ? std::optional<SIZE>(TextExtent(Owner()->Font(), caption)) : std::nullopt);
}

void Label::SetCaption(const std::wstring& caption)
{
    SetWindowTextTo(caption);
    FitToText();
}

void Label::SetOwnFont(HFONT font)
{
    SetFont(font);
    if (fitsText_)
        FitToText();
}

void Label::ApplyLayout()
{
    Control::ApplyLayout();
    if (fitsText_)
        FitToText();
}

void Label::FitToText()
{
    fitsText_ = true;
    const SIZE extent = TextExtent(reinterpret_cast<HFONT>(::SendMessageW(Handle(), WM_GETFONT, 0, 0)), Caption());
    RECT now{};
    ::GetWindowRect(Handle(), &now);
    if (now.right - now.left != extent.cx || now.bottom - now.top != extent.cy)
        ::SetWindowPos(Handle(), nullptr, 0, 0, extent.cx, extent.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Label::OnFormFontChanged(bool fitText)
{
    if (fitText)
        FitToText();
}

void Label::OnCommand(WORD code)
{
    if (code == STN_CLICKED && OnClick)
        OnClick();
}

HBRUSH Label::OnColor(UINT message, HDC dc)
{
    if (message != WM_CTLCOLORSTATIC || textColor_ == CLR_INVALID)
        return nullptr;
    ::SetTextColor(dc, Owner()->HighContrast() ? ::GetSysColor(highContrastColor_) : textColor_);
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    return ::GetSysColorBrush(COLOR_BTNFACE);
}

bool Label::OnSetCursor()
{
    if (!handCursor_)
        return false;
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return true;
}

}  // namespace ui
