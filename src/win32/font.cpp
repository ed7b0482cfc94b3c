#include "win32/font.h"

#include "win32/system_error.h"

namespace ui {

HFONT CreateScaledFont(const FontSpec& spec, DpiScale dpi)
{
    return Created(::CreateFontW(dpi.Scale(spec.height), 0, 0, 0, spec.weight, FALSE, spec.underline, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, spec.face));
}

}  // namespace ui
