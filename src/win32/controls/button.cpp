/*
 * Wraps the system's push button so that a BN_CLICKED notification and a call to Click from code
 * end in the same handler, which may be unset.
 */
#include "win32/controls/button.h"

namespace ui {

Button::Button(Form* owner, std::wstring name, Control* parent, DesignRect bounds, const std::wstring& caption)
    : Control(owner, std::move(name), Kind::Button, parent, bounds)
{
    CreateWindowFor(L"BUTTON", caption, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP);
}

void Button::Click()
{
    if (OnClick)
        OnClick();
}

void Button::OnCommand(WORD code)
{
    if (code == BN_CLICKED)
        Click();
}

}  // namespace ui
