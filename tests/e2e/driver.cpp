// Drives a running Morvane from outside, as a user would: finds its window and
// works its controls by their place on the window.
//
//   driver arm-countdown <seconds> <operation radio>   select a countdown of that many
//                                                       seconds and the operation, then Start

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <map>
#include <string>

namespace {

struct Search {
    POINT at;
    const wchar_t* windowClass;
    HWND found;
};

BOOL CALLBACK Visit(HWND hwnd, LPARAM lp)
{
    auto* search = reinterpret_cast<Search*>(lp);
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    if (_wcsicmp(name, search->windowClass) != 0)
        return TRUE;
    RECT rc;
    ::GetWindowRect(hwnd, &rc);
    if (::PtInRect(&rc, search->at)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The control of a class under a point of the form's client area.
HWND ControlAt(HWND form, int x, int y, const wchar_t* windowClass)
{
    Search search{{x, y}, windowClass, nullptr};
    ::ClientToScreen(form, &search.at);
    ::EnumChildWindows(form, Visit, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        std::fwprintf(stderr, L"no %ls at %d,%d\n", windowClass, x, y);
    return search.found;
}

HWND WaitForMainWindow()
{
    for (int i = 0; i < 300; ++i, ::Sleep(100)) {
        const HWND form = ::FindWindowW(L"MorvaneForm", L"Morvane");
        if (form && ::IsWindowVisible(form))
            return form;
    }
    return nullptr;
}

// Places of the operation radio buttons in the form's client area.
const std::map<std::wstring, POINT> kOperations = {
    {L"RShutdown", {18, 211}}, {L"RReboot", {161, 211}}, {L"RLogoff", {18, 252}},
    {L"Rhibernation", {161, 252}}, {L"RLock", {18, 290}}, {L"RCloseMonitor", {161, 290}},
};

int ArmCountdown(const wchar_t* seconds, const wchar_t* operation)
{
    const HWND form = WaitForMainWindow();
    const auto place = kOperations.find(operation);
    if (!form || place == kOperations.end())
        return 2;
    const HWND countdown = ControlAt(form, 23, 125, L"Button");
    const HWND count = ControlAt(form, 68, 153, L"ComboBox");
    const HWND unit = ControlAt(form, 152, 153, L"ComboBox");
    const HWND radio = ControlAt(form, place->second.x, place->second.y, L"Button");
    const HWND start = ControlAt(form, 50, 342, L"Button");
    if (!countdown || !count || !unit || !radio || !start)
        return 3;
    ::SendMessageW(countdown, BM_CLICK, 0, 0);
    ::SendMessageW(count, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(seconds));
    ::SendMessageW(unit, CB_SETCURSEL, 2, 0);  // "Second"
    ::SendMessageW(radio, BM_CLICK, 0, 0);
    ::SendMessageW(start, BM_CLICK, 0, 0);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 4 && std::wstring(argv[1]) == L"arm-countdown")
        return ArmCountdown(argv[2], argv[3]);
    std::fwprintf(stderr, L"usage: driver arm-countdown <seconds> <operation radio>\n");
    return 1;
}
