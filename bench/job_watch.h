#pragma once
// Watching what a program starts: run in a job, every process it makes is
// named to the job's completion port as it is made. Under Wine, ExitWindowsEx
// starts wineboot, so a new wineboot process is the moment a shutdown, restart
// or log-off request reaches Wine. Shared by the benchmark's probe and the
// end-to-end tests' driver.

#include <windows.h>

#include <string>

// Whether a process just created is Wine's wineboot. Its image name can be read
// only once the process has started, a moment after its creation.
inline bool IsWineboot(DWORD pid)
{
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return false;
    std::wstring name;
    for (int i = 0; i < 5000 && name.empty(); ++i) {
        wchar_t path[MAX_PATH];
        DWORD size = MAX_PATH;
        if (::QueryFullProcessImageNameW(process, 0, path, &size))
            name.assign(path, size);
        else if (::WaitForSingleObject(process, 1) == WAIT_OBJECT_0)
            break;
    }
    ::CloseHandle(process);
    const std::wstring wanted = L"\\wineboot.exe";
    return name.size() >= wanted.size() && _wcsicmp(name.c_str() + name.size() - wanted.size(), wanted.c_str()) == 0;
}

// Starts the program in the job, suspended until it is in, so that nothing it
// starts escapes; false when it cannot be started.
inline bool StartInJob(HANDLE job, const wchar_t* exe, std::wstring commandLine, PROCESS_INFORMATION& started)
{
    STARTUPINFOW si{sizeof si};
    if (!::CreateProcessW(exe, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &si,
                          &started))
        return false;
    ::AssignProcessToJobObject(job, started.hProcess);
    ::ResumeThread(started.hThread);
    return true;
}
