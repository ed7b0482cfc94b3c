/*
 * Makes a static control of the icon style and hands it the given icon once the window exists.
 */
#include "win32/controls/image.h"

namespace ui {

Image::Image(Form* owner, std::wstring name, Control* parent, DesignRect bounds, HICON icon)
    : Control(owner, std::move(name), Kind::Image, parent, bounds)
{
    CreateWindowFor(L"STATIC", L"", SS_ICON | SS_REALSIZECONTROL);
    ::SendMessageW(Handle(), STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

}  // namespace ui
