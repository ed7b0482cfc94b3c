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

int SmallIconSize(int dpi)
{
    // GetSystemMetricsForDpi only exists from Windows 10 (1607) on; before it,
    // the metric at the system DPI is scaled.
    using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
    const auto forDpi = reinterpret_cast<GetSystemMetricsForDpiFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
    if (forDpi)
        return forDpi(SM_CXSMICON, static_cast<UINT>(DpiScale(dpi).Dpi()));
    return ::MulDiv(::GetSystemMetrics(SM_CXSMICON), DpiScale(dpi).Dpi(), SystemDpi());
}

}  // namespace ui
