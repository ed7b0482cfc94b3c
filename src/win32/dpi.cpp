#include "win32/dpi.h"

#include <windows.h>

namespace ui {

int DpiScale::Scale(int designUnits) const { return ::MulDiv(designUnits, dpi_, kDesignDpi); }

int SystemDpi()
{
    // GetDpiForSystem only exists from Windows 10 on.
    using GetDpiForSystemFn = UINT(WINAPI*)();
    const auto getDpiForSystem = reinterpret_cast<GetDpiForSystemFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForSystem")));
    if (getDpiForSystem)
        return static_cast<int>(getDpiForSystem());
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace ui
