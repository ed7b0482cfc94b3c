#pragma once
// Other programs' processes as the test lists them. A process opened to be
// waited on hands out an event of its own, which EndProcess sets: a window
// waits on it as on a real process.

#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "win32/handles.h"
#include "win32/platform.h"

class FakeRunningPrograms : public ui::RunningPrograms {
public:
    std::vector<ui::ProgramWindow> programWindows;
    std::vector<ui::ProcessInfo> processes;
    bool listingFails = false;
    DWORD ownSession = 1;
    // The error opening a pid gives, where it is not simply gone or running:
    // ERROR_ACCESS_DENIED for another user's or an elevated process.
    std::map<DWORD, DWORD> openErrors;
    int listings = 0;
    // How often each pid was opened to be waited on.
    std::map<DWORD, int> opens;

    void StartProcess(DWORD pid, const std::wstring& path, DWORD session = 1)
    {
        processes.push_back({pid, session, path});
        // A pid used again is another process: one that has not ended.
        ends_.erase(pid);
    }
    // The process leaves the list and everyone waiting on it is woken.
    void EndProcess(DWORD pid)
    {
        std::erase_if(processes, [pid](const ui::ProcessInfo& process) { return process.pid == pid; });
        if (const auto ended = ends_.find(pid); ended != ends_.end())
            ::SetEvent(ended->second.Get());
    }

    std::vector<ui::ProgramWindow> ProgramsWithWindows() override { return programWindows; }
    std::optional<std::vector<ui::ProcessInfo>> Processes() override
    {
        ++listings;
        if (listingFails)
            return std::nullopt;
        return processes;
    }
    DWORD OwnSession() override { return ownSession; }
    ui::ProcessWait OpenForWait(DWORD pid) override
    {
        ++opens[pid];
        if (const auto error = openErrors.find(pid); error != openErrors.end())
            return {ui::UniqueHandle(), error->second};
        const bool running = std::any_of(processes.begin(), processes.end(),
                                         [pid](const ui::ProcessInfo& process) { return process.pid == pid; });
        if (!running)
            return {ui::UniqueHandle(), ERROR_INVALID_PARAMETER};
        auto& end = ends_[pid];
        if (!end)
            end.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        HANDLE copy = nullptr;
        ::DuplicateHandle(::GetCurrentProcess(), end.Get(), ::GetCurrentProcess(), &copy, 0, FALSE,
                          DUPLICATE_SAME_ACCESS);
        handlePids[copy] = pid;
        return {ui::UniqueHandle(copy), 0};
    }
    // The pid each handle handed out was opened for.
    std::map<HANDLE, DWORD> handlePids;

private:
    std::map<DWORD, ui::UniqueHandle> ends_;
};
