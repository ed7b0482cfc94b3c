/*
 * Wraps a system button that does not change its own mark: a click goes through OnCommand to
 * OnClick and leaves the mark to SetIsChecked. IsChecked asks the window, so no second copy can
 * disagree.
 */
#include "win32/controls/radio_button.h"

namespace ui {

RadioButton::RadioButton(Form* owner, std::wstring name, const CreateArgs& args)
    : Control(owner, std::move(name), Kind::RadioButton, args.parent, args.bounds)
{
    // Not BS_AUTORADIOBUTTON: the group's rule is the choice's, not the system's.
    CreateWindowFor(L"BUTTON", args.caption, BS_RADIOBUTTON | (args.firstOfGroup ? WS_GROUP : 0));
}

bool RadioButton::IsChecked() const { return ::SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void RadioButton::SetIsChecked(bool checked)
{
    ::SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    // Read back and altered in one bit, so that WS_GROUP and the other styles survive.
    auto style = ::GetWindowLongPtrW(Handle(), GWL_STYLE);
    style = checked ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    ::SetWindowLongPtrW(Handle(), GWL_STYLE, style);
}

void RadioButton::OnCommand(WORD code)
{
    if (code == BN_CLICKED && OnClick)
        OnClick();
}

}  // namespace ui
