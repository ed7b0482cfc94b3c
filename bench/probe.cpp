// The Windows side of scripts/bench: what only a program inside the Wine
// session can see.
//
//   probe startup <runs> <exe> [arguments...]
//       starts the program <runs> times, one after the other, and prints for
//       each start the milliseconds from CreateProcessW to the first visible,
//       captioned top-level window of the new process ("n/a" when none shows
//       within 30 s); the process is then terminated.
//   probe fire <exe> [arguments...]
//       starts the program in a job and waits up to a minute for the first
//       process it creates: under Wine, ExitWindowsEx starts wineboot, so that
//       is the moment of a shutdown, restart or log-off request. Prints the
//       milliseconds into the wall-clock second at which it came ("n/a" when
//       none came), then ends the job, the request's process with it, before
//       the session's end can begin.

#include <windows.h>

#include <algorithm>
#include <cstdio>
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

int Startup(int runs, int argc, wchar_t** argv)
{
    // The desktop up before the first start, so that no start pays for it.
    ::GetDesktopWindow();
    const std::wstring commandLine = CommandLine(argc, argv);
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    for (int run = 0; run < runs; ++run) {
        std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
        line.push_back(L'\0');
        STARTUPINFOW si{sizeof si};
        PROCESS_INFORMATION pi{};
        LARGE_INTEGER begin, now;
        ::QueryPerformanceCounter(&begin);
        if (!::CreateProcessW(argv[0], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            std::wprintf(L"n/a\n");
            std::fflush(stdout);
            continue;
        }
        double shown = -1;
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
        if (shown >= 0)
            std::wprintf(L"%.1f\n", shown);
        else
            std::wprintf(L"n/a\n");
        std::fflush(stdout);
        ::TerminateProcess(pi.hProcess, 0);
        ::WaitForSingleObject(pi.hProcess, 10000);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
        // Lets the session settle after the kill, so that each start finds it alike.
        ::Sleep(300);
    }
    return 0;
}

int Fire(int argc, wchar_t** argv)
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
    if (!job || !port || !::SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation, &link, sizeof link) ||
        !::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits))
        return 2;
    std::wstring commandLine = CommandLine(argc, argv);
    PROCESS_INFORMATION pi{};
    if (!StartInJob(job, argv[0], commandLine, pi))
        return 2;

    bool seen = false;
    FILETIME at{};
    const ULONGLONG deadline = ::GetTickCount64() + 60000;
    for (ULONGLONG now = ::GetTickCount64(); now < deadline; now = ::GetTickCount64()) {
        DWORD message = 0;
        ULONG_PTR key = 0;
        LPOVERLAPPED detail = nullptr;
        if (!::GetQueuedCompletionStatus(port, &message, &key, &detail, static_cast<DWORD>(deadline - now)))
            break;
        // The detail of a new-process message is the new process's id; the
        // program's own joining brings one too.
        const auto pid = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(detail));
        if (message != JOB_OBJECT_MSG_NEW_PROCESS || pid == pi.dwProcessId)
            continue;
        FILETIME when{};
        ::GetSystemTimePreciseAsFileTime(&when);
        if (IsWineboot(pid)) {
            at = when;
            seen = true;
            break;
        }
    }
    ::TerminateJobObject(job, 0);
    if (seen) {
        const ULONGLONG ticks = (static_cast<ULONGLONG>(at.dwHighDateTime) << 32) | at.dwLowDateTime;
        // UTC and local time differ by whole minutes: the offset into the second is the same.
        std::wprintf(L"%.1f\n", static_cast<double>(ticks % 10000000) / 10000.0);
    } else {
        std::wprintf(L"n/a\n");
    }
    return seen ? 0 : 4;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"startup" && argc >= 4)
        return Startup(std::max(1, _wtoi(argv[2])), argc - 3, argv + 3);
    if (command == L"fire" && argc >= 3)
        return Fire(argc - 2, argv + 2);
    std::fwprintf(stderr, L"usage: see the top of probe.cpp\n");
    return 1;
}
