#pragma once
// How busy the computer is, as the test sets it, counting how often it is read.

#include <windows.h>

#include <map>
#include <optional>

#include "fake_running_programs.h"
#include "win32/platform.h"

class FakeLoad : public ui::Load {
public:
    // A process's use is asked through the handle its program watch opened.
    explicit FakeLoad(FakeRunningPrograms& programs) : programs_(programs) {}

    std::optional<ui::ProcessorTotals> processorTimes = ui::ProcessorTotals{};  // none: the system cannot say
    std::optional<ULONG64> diskBytes = 0;
    // By pid; a process not listed cannot be asked.
    std::map<DWORD, ui::ProcessTotals> processes;
    int reads = 0;

    std::optional<ui::ProcessorTotals> ProcessorTimes() override
    {
        ++reads;
        return processorTimes;
    }
    std::optional<ULONG64> DiskBytesTotal() override
    {
        ++reads;
        return diskBytes;
    }
    std::optional<ui::ProcessTotals> ProcessUse(HANDLE process) override
    {
        ++reads;
        const auto pid = programs_.handlePids.find(process);
        if (pid == programs_.handlePids.end())
            return std::nullopt;
        const auto found = processes.find(pid->second);
        return found == processes.end() ? std::nullopt : std::optional(found->second);
    }
    // Another second of the processors' time, busy for the given share of it.
    void RunProcessor(ULONG64 ticks, double busyShare)
    {
        if (!processorTimes)
            processorTimes.emplace();
        const auto busy = static_cast<ULONG64>(static_cast<double>(ticks) * busyShare);
        processorTimes->idle += ticks - busy;
        processorTimes->kernel += ticks - busy;
        processorTimes->user += busy;
    }

private:
    FakeRunningPrograms& programs_;
};

// The battery as the test sets it, and what the program subscribed to.
class FakeBattery : public ui::Battery {
public:
    bool present = false;
    int subscriptions = 0;  // subscribed now

    bool Present() override { return present; }
    HPOWERNOTIFY Subscribe(HWND, const GUID&) override
    {
        ++subscriptions;
        return reinterpret_cast<HPOWERNOTIFY>(static_cast<INT_PTR>(subscriptions));
    }
    void Unsubscribe(HPOWERNOTIFY subscription) override
    {
        if (subscription)
            --subscriptions;
    }
};
