#include "win32/dpi.h"

#include <windows.h>

namespace ui {

namespace {
int g_dpi = kDesignDpi;
}

int LayoutDpi() { return g_dpi; }

void SetLayoutDpi(int dpi) { g_dpi = dpi > 0 ? dpi : kDesignDpi; }

int Scale(int designUnits) { return ::MulDiv(designUnits, g_dpi, kDesignDpi); }

}  // namespace ui
