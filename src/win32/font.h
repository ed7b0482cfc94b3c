#pragma once
// The program's one way of making a font: sizes in 96-dpi units, scaled for the
// DPI of the window it is made for.

#include <windows.h>

#include <string>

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

// Whether the font's own face has a glyph for every letter of the text (white
// space and control characters aside), without the system's font linking.
bool HasGlyphsFor(HFONT font, const std::wstring& text);

// A font of that size and weight that draws the text with letters of its own:
// the face asked for where it has them all, else the first face that does
// among those the system links the face asked for to and the interface faces
// of the shipped languages; the face asked for when none does.
// Windows links a bold face to others for some controls and not for others
// (and Wine draws a bold face's missing letters as boxes), so a control showing
// a language the face lacks is given a face that has it.
HFONT CreateScaledFontFor(const FontSpec& spec, DpiScale dpi, const std::wstring& text);

}  // namespace ui
