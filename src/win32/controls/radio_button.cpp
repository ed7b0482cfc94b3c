#include "win32/controls/radio_button.h"

#include "win32/form.h"

namespace ui {

RadioButton::RadioButton(Form* owner, std::wstring name, const CreateArgs& args)
    : Control(owner, std::move(name), Kind::RadioButton, args.parent, args.bounds)
{
    // Not BS_AUTORADIOBUTTON: the group rules and the click step are ours.
    CreateWindowFor(L"BUTTON", args.caption, BS_RADIOBUTTON | (args.firstOfGroup ? WS_GROUP : 0));
}

bool RadioButton::IsChecked() const { return ::SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void RadioButton::SetCheckState(bool checked)
{
    ::SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    auto style = ::GetWindowLongPtrW(Handle(), GWL_STYLE);
    style = checked ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    ::SetWindowLongPtrW(Handle(), GWL_STYLE, style);
}

void RadioButton::SetIsChecked(bool checked)
{
    if (checked == IsChecked())
        return;
    if (checked) {
        for (const auto& component : Owner()->Components()) {
            auto* sibling = dynamic_cast<RadioButton*>(component.get());
            if (sibling && sibling != this && sibling->Parent() == Parent() && sibling->IsChecked())
                sibling->SetCheckState(false);
        }
    }
    SetCheckState(checked);
    if (checked && OnClick)
        OnClick();
}

void RadioButton::OnCommand(WORD code)
{
    if (code == BN_CLICKED)
        SetIsChecked(true);
}

}  // namespace ui
