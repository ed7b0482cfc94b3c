#pragma once
// The program's one way of making a font: sizes in 96-dpi units, scaled for the
// DPI of the window it is made for.

#include <windows.h>

#include "win32/dpi.h"

namespace ui {

struct FontSpec {
    int height = -11;  // 96-dpi units; negative: the character height
    int weight = FW_NORMAL;
    bool underline = false;
    const wchar_t* face = L"Tahoma";
};

// A font the system cannot make is raised as an error. The caller owns it.
HFONT CreateScaledFont(const FontSpec& spec, DpiScale dpi);

}  // namespace ui
