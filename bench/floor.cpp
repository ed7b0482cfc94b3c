// The floors of the benchmark: the least a Win32 program can do to show what
// Morvane shows while a task is armed. A window of the main window's client
// size with a status bar, a notification-area icon, and a timer that writes
// the time left to a target two hours ahead into the status bar: every 50 ms
// by default, which is what a design polling at that rate costs, or every
// <period> milliseconds given as the one argument ("floor.exe 1000": the least
// a timer that keeps the seconds current can cost). Whatever Morvane costs
// beyond these is its own.

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdlib>
#include <cwchar>

namespace {

constexpr wchar_t kClass[] = L"MorvaneBenchFloor";
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTrayMessage = WM_APP + 1;
constexpr ULONGLONG kTicksPerMs = 10000;  // FILETIME counts 100 ns

HWND g_status = nullptr;
UINT g_periodMs = 50;
ULONGLONG g_target = 0;  // local time in FILETIME ticks

// Local time, read the way Morvane reads it (GetLocalTime, millisecond steps).
ULONGLONG LocalNow()
{
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    FILETIME ft{};
    ::SystemTimeToFileTime(&st, &ft);
    return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

void ShowRemaining()
{
    const ULONGLONG now = LocalNow();
    const ULONGLONG ms = (g_target > now ? g_target - now : now - g_target) / kTicksPerMs;
    wchar_t text[96];
    std::swprintf(text, 96, L"Only: %llu day - %llu minute - %llu second", ms / 86400000, ms / 60000, ms / 1000);
    ::SendMessageW(g_status, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(text));
}

NOTIFYICONDATAW TrayData(HWND hwnd)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd;
    data.uID = 1;
    return data;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: {
        g_status = ::CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr);
        ::SendMessageW(g_status, SB_SIMPLE, TRUE, 0);
        auto tray = TrayData(hwnd);
        tray.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
        tray.uCallbackMessage = kTrayMessage;
        tray.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
        std::wcscpy(tray.szTip, L"Floor");
        ::Shell_NotifyIconW(NIM_ADD, &tray);
        g_target = LocalNow() + 2ULL * 3600 * 1000 * kTicksPerMs;
        ::SetTimer(hwnd, kTimerId, g_periodMs, nullptr);
        return 0;
    }
    case WM_SIZE:
        // The status bar places itself at the bottom when its parent resizes.
        ::SendMessageW(g_status, WM_SIZE, 0, 0);
        return 0;
    case WM_TIMER:
        if (wp == kTimerId)
            ShowRemaining();
        return 0;
    case WM_DESTROY: {
        ::KillTimer(hwnd, kTimerId);
        auto tray = TrayData(hwnd);
        ::Shell_NotifyIconW(NIM_DELETE, &tray);
        ::PostQuitMessage(0);
        return 0;
    }
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int showCommand)
{
    if (const int period = _wtoi(arguments); period > 0)
        g_periodMs = static_cast<UINT>(period);

    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);

    WNDCLASSEXW wc{sizeof wc};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    ::RegisterClassExW(&wc);

    // Morvane's client area at 96 dpi; the floor is not DPI-aware, so Windows
    // stretches it to the same size on other displays.
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT rc{0, 0, 268, 423};
    ::AdjustWindowRectEx(&rc, style, FALSE, 0);
    const HWND hwnd = ::CreateWindowExW(0, kClass, L"Floor", style, CW_USEDEFAULT, CW_USEDEFAULT, rc.right - rc.left,
                                        rc.bottom - rc.top, nullptr, nullptr, instance, nullptr);
    if (!hwnd)
        return 1;
    ::ShowWindow(hwnd, showCommand);
    ::UpdateWindow(hwnd);

    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
