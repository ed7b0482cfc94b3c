// Drives a running Morvane from outside, as a user would: finds its window and
// works its controls by their place on the window and its menus by caption.
//
//   driver launch <exe> [arguments...]   start the program in a job and print, as they
//                                come: "request <ms>" when the first process it starts is
//                                Wine's wineboot (ExitWindowsEx starts it: the moment a
//                                shutdown, restart or log-off request reaches Wine), then
//                                "exit <code>" when the program ends; ms is Unix time in
//                                milliseconds, to the tenth
//   driver arm-countdown <seconds> <operation radio>   select a countdown of that many
//                                seconds and the operation, then Start; prints the Unix
//                                times in ms just before and just after the Start click
//   driver state                 "visible", "minimized" or "hidden" once the main window exists
//   driver close                 ask the main window to close, as Windows or another
//                                program does
//   driver select <operation radio>   click an operation's radio button
//   driver where                 print the main window's left and top on the screen
//   driver hide                  close the window with its close box (it hides to the tray)
//   driver tray-menu             the tray menu asked for, as the shell does for the
//                                right button or the menu key on the icon
//   driver mirrored              print 1 when the main window is laid out right to
//                                left (WS_EX_LAYOUTRTL), else 0
//   driver set-hour <text>       type over the hour field
//   driver get-hour              print the hour field
//   driver get-minute            print the minute field
//   driver dialog [yes|no]       print the text of the program's message box, then press OK
//                                (or Yes or No)
//   driver folder appdata|startup   print a special folder
//   driver now                   print the system's UTC and local time, as
//                                "YYYY-MM-DD HH:MM:SS YYYY-MM-DD HH:MM:SS"
//   driver wait-clock <unix seconds>   print "waiting", then wait in this one process
//                                until the system clock reaches that time; fails after 10 s
//   driver warning <button>      wait for the warning window, print its text, then
//                                click BPostpone, BCancel or BDoItNow (or none)
//   driver checked <radio>       print 1 when an operation radio button (or
//                                Rtimecount) is checked, else 0
//   driver status-length         print the length of the status bar's text
//                                ("Ready" is 5; a countdown's text is longer)
//   driver spoken                for each entry field, as a screen reader reads it through
//                                the accessibility interface: "<field> <role> <name>", in
//                                UTF-8; a combo box is read at its edit field
//   driver pick-event <index>    pick Event Shutdown and the event at that place of its list,
//                                as a user does, then print whether the event's count is
//                                enabled (1 or 0) and the note shown beneath it, if any
//   driver status                print the status bar's text
//   driver linger                a process for the program to watch: print its pid, wait
//                                for "driver release", then end at once
//   driver burn <seconds>        a program at work, then at rest: print its pid, keep one
//                                processor busy for that long, print "idle <tick>" and
//                                linger as "driver linger" does
//   driver refuse-end            a program that refuses to let the session end: print its
//                                pid, then "asked" and "told <0|1>" as the end-of-session
//                                messages come; ends as a lingering one does
//   driver release <pid>         end the lingering or refusing process of that pid, wait for its end as
//                                a program watching it does, and print "end <tick>"
//                                (GetTickCount, the clock of Wine's debug timestamps)

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>
#include <map>
#include <string>

#include "../../bench/job_watch.h"

namespace {

struct Search {
    POINT at;
    const wchar_t* windowClass;
    HWND found;
    // Hidden controls share places with shown ones: the fields of the events.
    bool visibleOnly = false;
};

BOOL CALLBACK Visit(HWND hwnd, LPARAM lp)
{
    auto* search = reinterpret_cast<Search*>(lp);
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    if (_wcsicmp(name, search->windowClass) != 0 || (search->visibleOnly && !::IsWindowVisible(hwnd)))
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
HWND ControlAt(HWND form, int x, int y, const wchar_t* windowClass, bool visibleOnly = false)
{
    Search search{{x, y}, windowClass, nullptr, visibleOnly};
    ::ClientToScreen(form, &search.at);
    ::EnumChildWindows(form, Visit, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        std::fwprintf(stderr, L"no %ls at %d,%d\n", windowClass, x, y);
    return search.found;
}

// The main window: of the program's windows captioned "Morvane" (the warning
// window is too), the one with a menu bar.
HWND FindMainWindow()
{
    for (HWND form = nullptr; (form = ::FindWindowExW(nullptr, form, L"MorvaneForm", L"Morvane"));)
        if (::GetMenu(form))
            return form;
    return nullptr;
}

HWND WaitForMainWindow(bool visible = true)
{
    for (int i = 0; i < 300; ++i, ::Sleep(100)) {
        const HWND form = FindMainWindow();
        if (form && (!visible || ::IsWindowVisible(form)))
            return form;
    }
    return nullptr;
}

// The warning window: the program's other window captioned "Morvane", with no menu bar.
HWND WaitForWarningWindow()
{
    for (int i = 0; i < 300; ++i, ::Sleep(100)) {
        for (HWND form = nullptr; (form = ::FindWindowExW(nullptr, form, L"MorvaneForm", L"Morvane"));)
            if (!::GetMenu(form) && ::IsWindowVisible(form))
                return form;
    }
    return nullptr;
}

// Places of the warning window's buttons in its client area.
const std::map<std::wstring, POINT> kWarningButtons = {
    {L"BPostpone", {20, 75}}, {L"BCancel", {190, 75}}, {L"BDoItNow", {280, 75}}};

BOOL CALLBACK FindStatic(HWND hwnd, LPARAM lp)
{
    wchar_t name[16] = {};
    ::GetClassNameW(hwnd, name, 16);
    if (_wcsicmp(name, L"Static") == 0 && ::GetWindowTextLengthW(hwnd) > 0) {
        *reinterpret_cast<HWND*>(lp) = hwnd;
        return FALSE;
    }
    return TRUE;
}

int AnswerDialog(const std::wstring& button)
{
    // Found as soon as it is made, a box may not have its text yet: it is
    // answered once it shows with it.
    HWND box = nullptr;
    HWND text = nullptr;
    for (int i = 0; i < 300; ++i, ::Sleep(100)) {
        box = ::FindWindowW(L"#32770", L"Morvane");
        if (box && ::IsWindowVisible(box))
            ::EnumChildWindows(box, FindStatic, reinterpret_cast<LPARAM>(&text));
        if (text)
            break;
    }
    if (!box)
        return 2;
    // Long enough for the whole usage, its last block included.
    wchar_t buffer[4096] = {};
    if (text)
        ::SendMessageW(text, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer));
    std::wprintf(L"%ls\n", buffer);
    std::fflush(stdout);
    ::PostMessageW(box, WM_COMMAND, button == L"yes" ? IDYES : button == L"no" ? IDNO : IDOK, 0);
    return 0;
}

// What the event task's rows add above the operations and the buttons: the
// schedule panel grew from 186 to 300 units.
constexpr int kEventRows = 114;

// Places of the operation radio buttons in the form's client area.
const std::map<std::wstring, POINT> kOperations = {
    {L"RShutdown", {18, 211 + kEventRows}}, {L"RReboot", {161, 211 + kEventRows}},
    {L"RLogoff", {18, 252 + kEventRows}},   {L"Rhibernation", {161, 252 + kEventRows}},
    {L"RLock", {18, 290 + kEventRows}},     {L"RCloseMonitor", {161, 290 + kEventRows}},
    {L"RSleep", {18, 328 + kEventRows}},
};

double UnixMs()
{
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return static_cast<double>(ticks - 116444736000000000ull) / 10000.0;
}

void PrintNow(const wchar_t* what, double ms)
{
    std::wprintf(L"%ls %.1f\n", what, ms);
    std::fflush(stdout);
}

// The request is let through: the session's end that follows is part of what
// is tested, and may end this driver too, so each line is out as soon as it is known.
int Launch(int argc, wchar_t** argv)
{
    // The desktop, and with it Wine's explorer, started here: a program that
    // started it would have it in its job.
    ::GetDesktopWindow();
    const HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    const HANDLE port = ::CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT link{job, port};
    if (!job || !port ||
        !::SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation, &link, sizeof link))
        return 2;
    std::wstring commandLine;
    for (int i = 0; i < argc; ++i)
        commandLine += (i ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
    PROCESS_INFORMATION pi{};
    if (!StartInJob(job, argv[0], commandLine, pi))
        return 2;

    for (;;) {
        DWORD message = 0;
        ULONG_PTR key = 0;
        LPOVERLAPPED detail = nullptr;
        // Until the program's end, which is a job message too.
        if (!::GetQueuedCompletionStatus(port, &message, &key, &detail, 200)) {
            if (::WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0)
                break;
            continue;
        }
        // The detail of a new-process message is the new process's id.
        const auto pid = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(detail));
        if (message != JOB_OBJECT_MSG_NEW_PROCESS || pid == pi.dwProcessId)
            continue;
        const double at = UnixMs();
        if (IsWineboot(pid)) {
            PrintNow(L"request", at);
            break;
        }
    }
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(pi.hProcess, &code);
    std::wprintf(L"exit %lu\n", code);
    std::fflush(stdout);
    return 0;
}

// Prints each field's role and name as a screen reader gets them, from this process.
int PrintSpokenFields()
{
    const HWND form = WaitForMainWindow();
    if (!form)
        return 2;
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const struct {
        const char* field;
        POINT at;
        const wchar_t* windowClass;
    } fields[] = {{"DateTimePicker1", {68, 49}, DATETIMEPICK_CLASSW},
                  {"CBHour", {68, 87}, L"ComboBox"},
                  {"CBMinute", {158, 87}, L"ComboBox"},
                  {"CBCount", {68, 153}, L"ComboBox"},
                  {"CBUnit", {152, 153}, L"ComboBox"}};
    for (const auto& f : fields) {
        HWND window = ControlAt(form, f.at.x, f.at.y, f.windowClass);
        if (window && std::wstring(f.windowClass) == L"ComboBox")
            window = ::FindWindowExW(window, nullptr, L"Edit", nullptr);
        IAccessible* object = nullptr;
        if (!window || FAILED(::AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                           reinterpret_cast<void**>(&object))))
            return 3;
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT role{};
        BSTR name = nullptr;
        object->get_accRole(self, &role);
        object->get_accName(self, &name);
        const std::wstring text = name ? name : L"";
        std::string utf8(static_cast<size_t>(text.size()) * 4, '\0');
        utf8.resize(
            static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                                      utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr)));
        std::printf("%s %ld %s\n", f.field, role.vt == VT_I4 ? role.lVal : 0L, utf8.c_str());
        ::SysFreeString(name);
        object->Release();
    }
    std::fflush(stdout);
    return 0;
}

BOOL CALLBACK FindStatusBar(HWND hwnd, LPARAM lp)
{
    wchar_t name[32] = {};
    ::GetClassNameW(hwnd, name, 32);
    if (_wcsicmp(name, STATUSCLASSNAMEW) != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(lp) = hwnd;
    return FALSE;
}

// The status bar of the main window, found by its class: its place moves as
// the window grows.
HWND StatusBar()
{
    const HWND form = WaitForMainWindow(false);
    HWND bar = nullptr;
    if (form)
        ::EnumChildWindows(form, FindStatusBar, reinterpret_cast<LPARAM>(&bar));
    return bar;
}

// A status bar copies its text only into memory of its own process: the
// buffer is lent there and read back.
int PrintStatusText()
{
    const HWND bar = StatusBar();
    DWORD pid = 0;
    if (!bar || !::GetWindowThreadProcessId(bar, &pid))
        return 2;
    const HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ, FALSE, pid);
    if (!process)
        return 2;
    constexpr SIZE_T kChars = 512;
    void* remote = ::VirtualAllocEx(process, nullptr, kChars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE);
    wchar_t text[kChars] = {};
    bool read = false;
    if (remote) {
        // Systems differ on which part names the simple text: the longer of both.
        for (const WPARAM part : {WPARAM{SB_SIMPLEID}, WPARAM{0}}) {
            if (LOWORD(::SendMessageW(bar, SB_GETTEXTLENGTHW, part, 0)) >= kChars)
                continue;
            wchar_t candidate[kChars] = {};
            ::SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(remote));
            if (::ReadProcessMemory(process, remote, candidate, sizeof candidate - sizeof(wchar_t), nullptr) &&
                std::wcslen(candidate) >= std::wcslen(text)) {
                std::wcscpy(text, candidate);
                read = true;
            }
        }
        ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(process);
    if (!read)
        return 2;
    std::wprintf(L"%ls\n", text);
    return 0;
}

constexpr const wchar_t* kReleaseEvent = L"MorvaneE2eRelease";

int Linger()
{
    const HANDLE release = ::CreateEventW(nullptr, FALSE, FALSE, kReleaseEvent);
    if (!release)
        return 2;
    std::wprintf(L"%lu\n", ::GetCurrentProcessId());
    std::fflush(stdout);
    ::WaitForSingleObject(release, INFINITE);
    ::ExitProcess(0);
}

// A render that finishes and then sits idle with nothing left to do: busy on
// one processor, then asleep until released. The tick it goes idle at is the
// clock of Wine's debug timestamps, as "release" prints it.
int Burn(const wchar_t* seconds)
{
    const HANDLE release = ::CreateEventW(nullptr, FALSE, FALSE, kReleaseEvent);
    const DWORD busyMs = static_cast<DWORD>(std::wcstoul(seconds, nullptr, 10)) * 1000;
    if (!release)
        return 2;
    std::wprintf(L"%lu\n", ::GetCurrentProcessId());
    std::fflush(stdout);
    const DWORD start = ::GetTickCount();
    volatile unsigned long long work = 0;
    while (::GetTickCount() - start < busyMs)
        for (int i = 0; i < 100000; ++i)
            work = work + static_cast<unsigned long long>(i);
    std::wprintf(L"idle %lu\n", ::GetTickCount());
    std::fflush(stdout);
    ::WaitForSingleObject(release, INFINITE);
    ::ExitProcess(0);
}

// A program with unsaved work, as the session's end meets it: its window
// refuses WM_QUERYENDSESSION. Prints its pid, then "asked" at each query and
// "told <0|1>" at each WM_ENDSESSION, until "driver release" or five minutes.
LRESULT CALLBACK RefusingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_QUERYENDSESSION) {
        std::wprintf(L"asked\n");
        std::fflush(stdout);
        return FALSE;
    }
    if (msg == WM_ENDSESSION) {
        std::wprintf(L"told %d\n", wp ? 1 : 0);
        std::fflush(stdout);
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

int RefuseEnd()
{
    const HANDLE release = ::CreateEventW(nullptr, FALSE, FALSE, kReleaseEvent);
    WNDCLASSW kind{};
    kind.lpfnWndProc = RefusingProc;
    kind.hInstance = ::GetModuleHandleW(nullptr);
    kind.lpszClassName = L"MorvaneE2eRefuser";
    if (!release || !::RegisterClassW(&kind) ||
        !::CreateWindowExW(0, kind.lpszClassName, L"Unsaved work", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                           nullptr, kind.hInstance, nullptr))
        return 2;
    std::wprintf(L"%lu\n", ::GetCurrentProcessId());
    std::fflush(stdout);
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 300000) {
        const DWORD woke = ::MsgWaitForMultipleObjects(1, &release, FALSE, 1000, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0)
            break;
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&message);
    }
    ::ExitProcess(0);
}

int Release(const wchar_t* pid)
{
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, std::wcstoul(pid, nullptr, 10));
    const HANDLE release = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, kReleaseEvent);
    if (!process || !release || !::SetEvent(release) || ::WaitForSingleObject(process, 10000) != WAIT_OBJECT_0)
        return 2;
    std::wprintf(L"end %lu\n", ::GetTickCount());
    return 0;
}

int AnswerWarning(const std::wstring& button)
{
    const HWND form = WaitForWarningWindow();
    const auto place = kWarningButtons.find(button);
    if (!form || (place == kWarningButtons.end() && button != L"none"))
        return 2;
    HWND text = nullptr;
    ::EnumChildWindows(form, FindStatic, reinterpret_cast<LPARAM>(&text));
    wchar_t buffer[256] = {};
    if (text)
        ::SendMessageW(text, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer));
    std::wprintf(L"%ls\n", buffer);
    std::fflush(stdout);
    if (place == kWarningButtons.end())
        return 0;
    const HWND target = ControlAt(form, place->second.x, place->second.y, L"Button");
    // A click as the mouse makes it: the buttons answer the press and the release.
    return target && ::SendMessageW(target, BM_CLICK, 0, 0) == 0 ? 0 : 3;
}

int WaitForClock(const wchar_t* unixSeconds)
{
    const double until = std::wcstod(unixSeconds, nullptr) * 1000.0;
    const ULONGLONG begun = ::GetTickCount64();
    std::wprintf(L"waiting\n");
    std::fflush(stdout);
    while (UnixMs() < until) {
        if (::GetTickCount64() - begun > 10000)
            return 2;
        ::Sleep(20);
    }
    return 0;
}

// A pick in a list as the mouse makes it: the list opens (its items may be
// added only then), the item is selected, and the owner hears of the change.
int PickEvent(const wchar_t* index)
{
    const HWND form = WaitForMainWindow();
    const HWND eventRadio = form ? ControlAt(form, 20, 185, L"Button") : nullptr;
    const HWND list = form ? ControlAt(form, 68, 213, L"ComboBox") : nullptr;
    if (!eventRadio || !list)
        return 2;
    ::SendMessageW(eventRadio, BM_CLICK, 0, 0);
    const HWND owner = ::GetParent(list);
    const WORD id = static_cast<WORD>(::GetDlgCtrlID(list));
    const auto notify = [&](WORD code) {
        ::SendMessageW(owner, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(list));
    };
    notify(CBN_DROPDOWN);
    if (::SendMessageW(list, CB_SETCURSEL, std::wcstoul(index, nullptr, 10), 0) == CB_ERR)
        return 3;
    notify(CBN_SELCHANGE);
    notify(CBN_CLOSEUP);
    const HWND count = ControlAt(form, 68, 239, L"ComboBox", true);
    const HWND note = ControlAt(form, 30, 264, L"Static", true);
    wchar_t text[256] = {};
    if (note)
        ::SendMessageW(note, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    std::wprintf(L"%d %ls\n", count && ::IsWindowEnabled(count) ? 1 : 0, text);
    return 0;
}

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
    const HWND start = ControlAt(form, 50, 380 + kEventRows, L"Button");
    if (!countdown || !count || !unit || !radio || !start)
        return 3;
    ::SendMessageW(countdown, BM_CLICK, 0, 0);
    ::SendMessageW(count, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(seconds));
    ::SendMessageW(unit, CB_SETCURSEL, 2, 0);  // "Second"
    ::SendMessageW(radio, BM_CLICK, 0, 0);
    const double before = UnixMs();
    ::SendMessageW(start, BM_CLICK, 0, 0);
    std::wprintf(L"%.1f %.1f\n", before, UnixMs());
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"launch" && argc >= 3)
        return Launch(argc - 2, argv + 2);
    if (command == L"arm-countdown" && argc == 4)
        return ArmCountdown(argv[2], argv[3]);
    if (command == L"state") {
        const HWND form = WaitForMainWindow(false);
        if (!form)
            return 2;
        ::Sleep(1500);  // long enough for a window that is to show
        const wchar_t* state = !::IsWindowVisible(form) ? L"hidden" : ::IsIconic(form) ? L"minimized" : L"visible";
        std::wprintf(L"%ls\n", state);
        return 0;
    }
    if (command == L"close") {
        const HWND form = WaitForMainWindow(false);
        return form && ::PostMessageW(form, WM_CLOSE, 0, 0) ? 0 : 2;
    }
    if (command == L"where") {
        const HWND form = WaitForMainWindow();
        RECT rc{};
        if (!form || !::GetWindowRect(form, &rc))
            return 2;
        std::wprintf(L"%ld %ld\n", rc.left, rc.top);
        return 0;
    }
    if (command == L"hide") {
        const HWND form = WaitForMainWindow();
        return form && ::PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 2;
    }
    if (command == L"tray-menu") {
        const HWND tray = ::FindWindowW(L"MorvaneTrayWindow", nullptr);
        // As the shell asks for the menu in the current protocol: the menu key on the icon.
        return tray && ::PostMessageW(tray, WM_APP + 1, MAKEWPARAM(100, 100), MAKELPARAM(WM_CONTEXTMENU, 1)) ? 0 : 2;
    }
    if (command == L"mirrored") {
        const HWND form = WaitForMainWindow();
        if (!form)
            return 2;
        std::wprintf(L"%d\n", (::GetWindowLongPtrW(form, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0 ? 1 : 0);
        return 0;
    }
    if (command == L"select" && argc == 3) {
        const HWND form = WaitForMainWindow();
        const auto place = kOperations.find(argv[2]);
        const HWND radio = form && place != kOperations.end()
                               ? ControlAt(form, place->second.x, place->second.y, L"Button")
                               : nullptr;
        return radio && ::SendMessageW(radio, BM_CLICK, 0, 0) == 0 ? 0 : 2;
    }
    if ((command == L"set-hour" && argc == 3) || command == L"get-hour" || command == L"get-minute") {
        const HWND form = WaitForMainWindow();  // shown: its start-up is over
        const int x = command == L"get-minute" ? 158 : 68;
        const HWND field = form ? ControlAt(form, x, 87, L"ComboBox") : nullptr;
        if (!field)
            return 2;
        if (command == L"set-hour") {
            ::SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[2]));
            return 0;
        }
        wchar_t text[64] = {};
        // Sent, not GetWindowText: that reads no text of another program's control.
        ::SendMessageW(field, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
        std::wprintf(L"%ls\n", text);
        return 0;
    }
    if (command == L"dialog")
        return AnswerDialog(argc == 3 ? argv[2] : L"ok");
    if (command == L"warning" && argc == 3)
        return AnswerWarning(argv[2]);
    if (command == L"wait-clock" && argc == 3)
        return WaitForClock(argv[2]);
    if (command == L"spoken")
        return PrintSpokenFields();
    if (command == L"checked" && argc == 3) {
        const HWND form = WaitForMainWindow(false);
        const std::wstring name = argv[2];
        const auto place = kOperations.find(name);
        POINT at{23, 125};  // Rtimecount
        if (place != kOperations.end())
            at = place->second;
        else if (name != L"Rtimecount")
            return 2;
        const HWND radio = form ? ControlAt(form, at.x, at.y, L"Button") : nullptr;
        if (!radio)
            return 2;
        std::wprintf(L"%d\n", ::SendMessageW(radio, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
        return 0;
    }
    if (command == L"status")
        return PrintStatusText();
    if (command == L"pick-event" && argc == 3)
        return PickEvent(argv[2]);
    if (command == L"linger")
        return Linger();
    if (command == L"refuse-end")
        return RefuseEnd();
    if (command == L"burn" && argc == 3)
        return Burn(argv[2]);
    if (command == L"release" && argc == 3)
        return Release(argv[2]);
    if (command == L"status-length") {
        const HWND bar = StatusBar();
        if (!bar)
            return 2;
        // The length needs no buffer in the program's memory.
        // Systems differ on which part names the simple text: ask both.
        const WORD simple = LOWORD(::SendMessageW(bar, SB_GETTEXTLENGTHW, SB_SIMPLEID, 0));
        const WORD first = LOWORD(::SendMessageW(bar, SB_GETTEXTLENGTHW, 0, 0));
        std::wprintf(L"%d\n", simple > first ? simple : first);
        return 0;
    }
    if (command == L"now") {
        SYSTEMTIME utc{};
        SYSTEMTIME local{};
        ::GetSystemTime(&utc);
        ::GetLocalTime(&local);
        for (const SYSTEMTIME* t : {&utc, &local})
            std::wprintf(L"%04u-%02u-%02u %02u:%02u:%02u%lc", t->wYear, t->wMonth, t->wDay, t->wHour, t->wMinute,
                         t->wSecond, t == &local ? L'\n' : L' ');
        return 0;
    }
    if (command == L"folder" && argc == 3) {
        wchar_t path[MAX_PATH] = {};
        const int csidl = std::wstring(argv[2]) == L"startup" ? CSIDL_STARTUP : CSIDL_APPDATA;
        if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, 0, path)))
            return 2;
        std::wprintf(L"%ls\n", path);
        return 0;
    }
    std::fwprintf(stderr, L"usage: see the top of driver.cpp\n");
    return 1;
}
