/*
 * Keeps a check box's caption and mark in fields until its window exists, then treats the window
 * as the authority. Setters write both places, while reads prefer the window, because a click on
 * an automatic box changes the window's mark and leaves checked_ as it was.
 */
#include "win32/controls/check_box.h"

namespace ui {

CheckBox::CheckBox(Form* owner, std::wstring name, Control* parent, DesignRect bounds, const std::wstring& caption,
                   Options options)
    : Control(owner, std::move(name), Kind::CheckBox, parent, bounds),
      caption_(caption),
      markedFromOutside_(options.markedFromOutside)
{
    if (options.hidden)
        MarkHidden();
    else
        CreateWindowNow();
}

void CheckBox::CreateWindowNow()
{
    // A group of its own: the arrow keys do not walk from it into its neighbours.
    CreateWindowFor(L"BUTTON", caption_, (markedFromOutside_ ? BS_CHECKBOX : BS_AUTOCHECKBOX) | WS_TABSTOP | WS_GROUP);
    // A new button starts unchecked, so only a mark set beforehand has to be sent.
    if (checked_)
        ::SendMessageW(Handle(), BM_SETCHECK, BST_CHECKED, 0);
    WindowMade();
}

bool CheckBox::IsChecked() const
{
    return Handle() ? ::SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED : checked_;
}

void CheckBox::SetChecked(bool checked)
{
    checked_ = checked;
    if (Handle())
        ::SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::SetCaption(const std::wstring& caption)
{
    caption_ = caption;
    if (Handle())
        SetWindowTextTo(caption);
}

void CheckBox::OnCommand(WORD code)
{
    if (code == BN_CLICKED && OnClick)
        OnClick();
}

}  // namespace ui
