// The Windows side of scripts/bench: what only a program inside the Wine
// session can see.
//
//   probe startup <runs> <command line>...
//       starts each program once to warm the session and the file cache up,
//       then <runs> rounds that start each in turn, one after the other, and
//       prints a line per round (the warm-up's line begins with "warm-up")
//       holding for each program the milliseconds from CreateProcessW to its
//       first visible, captioned top-level window ("n/a" when none shows
//       within 30 s); each process is terminated before the next starts.
//   probe status
//       prints the text of Morvane's status bar.
//   probe fire <seconds> <exe> [arguments...]
//       starts Morvane in a job and waits for its window and for a countdown of
//       <seconds> seconds with Log Off to be armed from outside; then presses
//       Start again at a known moment, early in a second, so that the target
//       second is known, and waits for the first process Morvane creates:
//       under Wine, ExitWindowsEx starts wineboot, so that is the moment of the
//       request. Prints the signed milliseconds from the start of the target
//       second to it, or "n/a (why)": none came, or one came before Start was
//       pressed. Then ends the job, the request's process with it, before the
//       session's end can begin.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "job_watch.h"

namespace {

struct Search {
    DWORD pid;
    bool found;
};

BOOL CALLBACK FindShown(HWND hwnd, LPARAM lp)
{
    auto* search = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    // A caption tells the main window from helper windows such as a tray
    // icon's hidden one or a shown-for-a-moment IME window.
    if (pid == search->pid && ::IsWindowVisible(hwnd) && ::GetWindowTextLengthW(hwnd) > 0) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

double Ms(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::wstring Quoted(const std::wstring& argument)
{
    return argument.find_first_of(L" \t\"") == std::wstring::npos ? argument : L"\"" + argument + L"\"";
}

std::wstring CommandLine(int argc, wchar_t** argv)
{
    std::wstring line;
    for (int i = 0; i < argc; ++i)
        line += (i ? L" " : L"") + Quoted(argv[i]);
    return line;
}

// Milliseconds from starting a command line to its first shown window;
// nullopt when it cannot start or shows none within 30 s.
std::optional<double> TimeStart(const std::wstring& commandLine, LARGE_INTEGER frequency)
{
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    LARGE_INTEGER begin, now;
    ::QueryPerformanceCounter(&begin);
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return std::nullopt;
    std::optional<double> shown;
    for (;;) {
        Search search{pi.dwProcessId, false};
        ::EnumWindows(FindShown, reinterpret_cast<LPARAM>(&search));
        ::QueryPerformanceCounter(&now);
        if (search.found) {
            shown = Ms(begin, now, frequency);
            break;
        }
        if (Ms(begin, now, frequency) > 30000 || ::WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0)
            break;
        ::Sleep(1);
    }
    ::TerminateProcess(pi.hProcess, 0);
    ::WaitForSingleObject(pi.hProcess, 10000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    // Lets the session settle after the kill, so that each start finds it alike.
    ::Sleep(300);
    return shown;
}

int Startup(int runs, int count, wchar_t** commandLines)
{
    // The desktop up before the first start, so that no start pays for it.
    ::GetDesktopWindow();
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    // A round takes each program in turn, so that a slow phase of the machine
    // falls on all of them alike; the first round only warms up.
    for (int round = 0; round <= runs; ++round) {
        std::wstring line = round == 0 ? L"warm-up" : L"";
        for (int i = 0; i < count; ++i) {
            const auto ms = TimeStart(commandLines[i], frequency);
            wchar_t figure[32] = L"n/a";
            if (ms)
                std::swprintf(figure, 32, L"%.1f", *ms);
            line += (line.empty() ? L"" : L" ") + std::wstring(figure);
        }
        std::wprintf(L"%ls\n", line.c_str());
        std::fflush(stdout);
    }
    return 0;
}

// Morvane's main window: of its windows captioned "Morvane" (the warning
// window is too), the one with a menu bar.
HWND FindMorvane()
{
    for (HWND form = nullptr; (form = ::FindWindowExW(nullptr, form, L"MorvaneForm", L"Morvane"));)
        if (::GetMenu(form))
            return form;
    return nullptr;
}

struct ChildSearch {
    const wchar_t* windowClass;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectChildren(HWND hwnd, LPARAM lp)
{
    auto* search = reinterpret_cast<ChildSearch*>(lp);
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    if (_wcsicmp(name, search->windowClass) == 0)
        search->found.push_back(hwnd);
    return TRUE;
}

std::vector<HWND> Children(HWND form, const wchar_t* windowClass)
{
    ChildSearch search{windowClass, {}};
    ::EnumChildWindows(form, CollectChildren, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The status bar's text. Another process's control writes only into its own
// memory, so the text is fetched through a buffer placed there.
std::optional<std::wstring> StatusText(HWND form)
{
    const auto bars = Children(form, STATUSCLASSNAMEW);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(form, &pid);
    const HANDLE process = bars.empty() ? nullptr : ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ, FALSE, pid);
    if (!process)
        return std::nullopt;
    constexpr SIZE_T kChars = 256;
    void* remote = ::VirtualAllocEx(process, nullptr, kChars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE);
    std::optional<std::wstring> text;
    if (remote) {
        // Systems differ on which part names the simple text: the longer answer is it.
        for (const WPARAM part : {WPARAM{SB_SIMPLEID}, WPARAM{0}}) {
            const DWORD length = LOWORD(::SendMessageW(bars[0], SB_GETTEXTLENGTHW, part, 0));
            if (length == 0 || length >= kChars || (text && text->size() >= length))
                continue;
            ::SendMessageW(bars[0], SB_GETTEXTW, part, reinterpret_cast<LPARAM>(remote));
            std::wstring read(length, L'\0');
            SIZE_T done = 0;
            if (::ReadProcessMemory(process, remote, read.data(), length * sizeof(wchar_t), &done))
                text = read;
        }
        if (!text)
            text = L"";
        ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(process);
    return text;
}

int Status()
{
    const HWND form = FindMorvane();
    const auto text = form ? StatusText(form) : std::nullopt;
    if (!text)
        return 2;
    std::wprintf(L"%ls\n", text->c_str());
    return 0;
}

// Whether the status bar shows a task's time left rather than "Ready".
bool ShowsArmed(HWND form)
{
    const auto text = StatusText(form);
    return text && text->rfind(L"Only:", 0) == 0;
}

// Morvane's Start button: of its two push buttons, Start and Stop, the left one.
HWND FindStart(HWND form)
{
    HWND start = nullptr;
    LONG left = 0;
    for (const HWND button : Children(form, L"Button")) {
        const auto type = ::GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
        RECT rc{};
        ::GetWindowRect(button, &rc);
        if ((type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) && (!start || rc.left < left)) {
            start = button;
            left = rc.left;
        }
    }
    return start;
}

constexpr LONGLONG kTicksPerMs = 10000;  // FILETIME counts 100 ns
constexpr LONGLONG kTicksPerSecond = 1000 * kTicksPerMs;

LONGLONG PreciseNow()
{
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    return static_cast<LONGLONG>((static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
}

// Waits for a program's request process in its job: true with the moment it
// came, false when none came by the deadline (GetTickCount64) or the port failed.
bool WaitForRequest(HANDLE port, DWORD programPid, ULONGLONG deadline, LONGLONG& at)
{
    for (ULONGLONG now = ::GetTickCount64(); now < deadline; now = ::GetTickCount64()) {
        DWORD message = 0;
        ULONG_PTR key = 0;
        LPOVERLAPPED detail = nullptr;
        if (!::GetQueuedCompletionStatus(port, &message, &key, &detail, static_cast<DWORD>(deadline - now))) {
            if (::GetLastError() == WAIT_TIMEOUT)
                continue;
            return false;
        }
        // The detail of a new-process message is the new process's id; the
        // program's own joining brings one too.
        const auto pid = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(detail));
        if (message != JOB_OBJECT_MSG_NEW_PROCESS || pid == programPid)
            continue;
        const LONGLONG when = PreciseNow();
        if (IsWineboot(pid)) {
            at = when;
            return true;
        }
    }
    return false;
}

// Presses Start early in a wall-clock second, so that Morvane's reading of the
// clock during the press falls in that second. The second's start, or nullopt
// when the press straddled a second's turn all the same.
std::optional<LONGLONG> PressStartInKnownSecond(HWND start)
{
    // 200..600 ms into the second: far from its turn on both sides.
    for (LONGLONG into = PreciseNow() % kTicksPerSecond; into < 200 * kTicksPerMs || into > 600 * kTicksPerMs;
         into = PreciseNow() % kTicksPerSecond)
        ::Sleep(5);
    const LONGLONG before = PreciseNow();
    ::SendMessageW(start, BM_CLICK, 0, 0);
    const LONGLONG after = PreciseNow();
    if (before / kTicksPerSecond != after / kTicksPerSecond)
        return std::nullopt;
    return before / kTicksPerSecond * kTicksPerSecond;
}

int Fire(int seconds, int argc, wchar_t** argv)
{
    // The desktop, and with it Wine's explorer, started by the probe: a
    // program that started it would have it in its job.
    ::GetDesktopWindow();
    const HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    const HANDLE port = ::CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT link{job, port};
    // Should the probe itself be ended, the job's end takes the program with it
    // before its request can end the session.
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job || !port ||
        !::SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation, &link, sizeof link) ||
        !::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits))
        return 2;
    std::wstring commandLine = CommandLine(argc, argv);
    PROCESS_INFORMATION pi{};
    if (!StartInJob(job, argv[0], commandLine, pi))
        return 2;

    // The countdown is armed from outside; until it is, a request would be
    // one of no known target, and the probe leaves.
    const char* failure = "no armed Morvane within 60 s";
    std::optional<LONGLONG> targetSecond;
    LONGLONG at = 0;
    HWND form = nullptr;
    const ULONGLONG armDeadline = ::GetTickCount64() + 60000;
    while (::GetTickCount64() < armDeadline) {
        if (WaitForRequest(port, pi.dwProcessId, ::GetTickCount64() + 20, at)) {
            failure = "a request before Start was pressed at a known moment";
            break;
        }
        if (!form)
            form = FindMorvane();
        if (form && ShowsArmed(form)) {
            const HWND start = FindStart(form);
            targetSecond = start ? PressStartInKnownSecond(start) : std::nullopt;
            failure = start ? "Start pressed across a second's turn" : "no Start button";
            break;
        }
    }
    bool seen = false;
    if (targetSecond) {
        *targetSecond += seconds * kTicksPerSecond;
        seen = WaitForRequest(port, pi.dwProcessId, ::GetTickCount64() + 1000ULL * seconds + 60000, at);
        failure = "no request within a minute of the target";
    }
    ::TerminateJobObject(job, 0);
    if (seen) {
        // UTC and local time differ by whole minutes: the second's start is the same.
        std::wprintf(L"%.1f\n", static_cast<double>(at - *targetSecond) / kTicksPerMs);
    } else {
        std::wprintf(L"n/a (%hs)\n", failure);
    }
    return seen ? 0 : 4;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"startup" && argc >= 4)
        return Startup(std::max(1, _wtoi(argv[2])), argc - 3, argv + 3);
    if (command == L"status")
        return Status();
    if (command == L"fire" && argc >= 4 && _wtoi(argv[2]) > 0)
        return Fire(_wtoi(argv[2]), argc - 3, argv + 3);
    std::fwprintf(stderr, L"usage: see the top of probe.cpp\n");
    return 1;
}
