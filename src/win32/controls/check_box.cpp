#include "win32/controls/check_box.h"

namespace ui {

CheckBox::CheckBox(Form* owner, std::wstring name, Control* parent, DesignRect bounds, const std::wstring& caption)
    : Control(owner, std::move(name), Kind::CheckBox, parent, bounds)
{
    // A group of its own: the arrow keys do not walk from it into its neighbours.
    CreateWindowFor(L"BUTTON", caption, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP);
}

bool CheckBox::IsChecked() const { return ::SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::SetChecked(bool checked)
{
    ::SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::OnCommand(WORD code)
{
    if (code == BN_CLICKED && OnClick)
        OnClick();
}

}  // namespace ui
