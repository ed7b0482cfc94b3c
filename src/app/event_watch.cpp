// Reading the system for an event task, and waiting on a program's processes
// in the message loop.

#include "app/event_watch.h"

#include <algorithm>

#include "win32/application.h"
#include "win32/platform.h"

using morvane::EventKind;

namespace {

// The loop waits on at most MAXIMUM_WAIT_OBJECTS - 1 handles with its
// messages, the alarm's among them: a program with more processes is waited
// on a share at a time, the rest found by the look after the share has ended.
constexpr size_t kMostWaitsAtOnce = 56;
// After a look that could not wait on every process (the list could not be
// read, a new process cannot be opened): soon enough not to miss the end by
// much, rare as it is.
constexpr double kRetryMs = 1000;

}  // namespace

std::optional<morvane::ProcessList> ReadProcessList(ui::RunningPrograms& programs)
{
    const auto processes = programs.Processes();
    if (!processes)
        return std::nullopt;
    morvane::ProcessList list{{}, programs.OwnSession()};
    list.processes.reserve(processes->size());
    for (const ui::ProcessInfo& process : *processes)
        list.processes.push_back({process.pid, process.path, process.session});
    return list;
}

EventWatch::~EventWatch() { StopWaiting(); }

std::optional<std::wstring> EventWatch::Arm(const morvane::EventRequest& event, std::int64_t limitMs,
                                            double quietBytesPerSecond)
{
    Disarm();
    ui::Input& input = window_.Sys().input;
    limitMs_ = limitMs;
    quietBytesPerSecond_ = quietBytesPerSecond;
    lastTick_ = input.TickCount();
    monotonicMs_ = 0;
    switch (event.kind) {
    case EventKind::NoInput:
        idle_.emplace(static_cast<std::uint32_t>(limitMs), lastTick_);
        idleDecision_ = {.remainingMs = static_cast<std::uint32_t>(limitMs),
                         .nextLookMs = static_cast<std::uint32_t>(limitMs)};
        break;
    case EventKind::NetworkQuiet:
        quiet_.emplace(limitMs, quietBytesPerSecond);
        quietDecision_ = {};
        lastSampleMs_ = 0;
        if (const auto total = window_.Sys().network.TrafficTotal())
            quietDecision_ = quiet_->Sample({0, *total});
        break;
    case EventKind::ProgramExits: {
        programPath_ = event.programPath;
        const std::wstring name = morvane::ProgramFileName(programPath_);
        const auto listed = ReadProcessList(window_.Sys().programs);
        if (!listed)
            return L"The running programs cannot be listed, so " + name + L" cannot be watched.";
        kind_ = event.kind;
        const bool none = WaitForProcesses(*listed);
        if (none || retry_) {
            const bool refused = retry_;
            Disarm();
            return refused ? name + L" cannot be watched: it runs as another user or with higher rights."
                           : name + L" is not running: there is nothing to wait for.";
        }
        return std::nullopt;
    }
    }
    kind_ = event.kind;
    return std::nullopt;
}

void EventWatch::Disarm()
{
    StopWaiting();
    kind_.reset();
    idle_.reset();
    quiet_.reset();
    retry_ = false;
}

void EventWatch::StopWaiting()
{
    ui::Application& app = window_.App();
    for (const ui::UniqueHandle& wait : waits_)
        app.RemoveWaitable(wait.Get());
    waits_.clear();
}

std::int64_t EventWatch::MonotonicMs()
{
    const std::uint32_t tick = window_.Sys().input.TickCount();
    monotonicMs_ += static_cast<std::uint32_t>(tick - std::exchange(lastTick_, tick));
    return monotonicMs_;
}

bool EventWatch::Look()
{
    if (!kind_)
        return false;
    switch (*kind_) {
    case EventKind::NoInput: {
        ui::Input& input = window_.Sys().input;
        // The tick first: an input read after it counts as input now.
        const std::uint32_t now = input.TickCount();
        idleDecision_ = idle_->Look({now, input.LastInputTick(), input.DisplayHeldOn()});
        return idleDecision_.fire;
    }
    case EventKind::NetworkQuiet: {
        const std::int64_t now = MonotonicMs();
        // The tick may come a little early or, at a quick beat, between samples.
        if (now - lastSampleMs_ < morvane::kQuietSampleMs - 50)
            return false;
        lastSampleMs_ = now;
        const auto total = window_.Sys().network.TrafficTotal();
        // A total the system did not give says nothing of the traffic: the
        // quiet time starts again rather than count it as quiet.
        if (!total) {
            quiet_->Resumed();
            quietDecision_ = {};
            return false;
        }
        quietDecision_ = quiet_->Sample({now, *total});
        return quietDecision_.fire;
    }
    case EventKind::ProgramExits:
        return retry_ && WaitForProgram();
    }
    return false;
}

bool EventWatch::WaitForProgram()
{
    const auto listed = ReadProcessList(window_.Sys().programs);
    if (!listed) {
        retry_ = true;  // never read as "the program has ended"
        return false;
    }
    return WaitForProcesses(*listed);
}

bool EventWatch::WaitForProcesses(const morvane::ProcessList& listed)
{
    retry_ = false;
    ui::RunningPrograms& programs = window_.Sys().programs;
    for (const std::uint32_t pid : morvane::ProcessesOfProgram(listed.processes, programPath_, listed.session)) {
        if (waits_.size() >= kMostWaitsAtOnce)
            break;
        ui::ProcessWait wait = programs.OpenForWait(pid);
        if (!wait.handle) {
            // Gone since the list was read: one fewer to wait for. Any other
            // refusal leaves a process that may still run and cannot be waited on.
            if (wait.error != ERROR_INVALID_PARAMETER)
                retry_ = true;
            continue;
        }
        const HANDLE handle = wait.handle.Get();
        window_.App().AddWaitable(handle,
                                  [this, handle] { window_.Guarded([this, handle] { ProcessEnded(handle); }); });
        waits_.push_back(std::move(wait.handle));
    }
    return waits_.empty() && !retry_;
}

void EventWatch::ProcessEnded(HANDLE handle)
{
    window_.App().RemoveWaitable(handle);
    std::erase_if(waits_, [handle](const ui::UniqueHandle& wait) { return wait.Get() == handle; });
    if (!waits_.empty())
        return;
    // Every process waited on has ended; one started meanwhile is found now.
    if (WaitForProgram()) {
        if (onHeld)
            onHeld();
    } else if (retry_ && onLookAgain) {
        onLookAgain();
    }
}

std::optional<double> EventWatch::NextLookMs(bool statusShown) const
{
    if (!kind_)
        return std::nullopt;
    switch (*kind_) {
    case EventKind::NoInput: {
        const double next = idleDecision_.nextLookMs;
        // On screen the time left turns each second; hidden, only its end counts.
        return statusShown ? std::min(next, 1000.0) : next;
    }
    case EventKind::NetworkQuiet:
        return static_cast<double>(morvane::kQuietSampleMs);
    case EventKind::ProgramExits:
        return retry_ ? std::optional(kRetryMs) : std::nullopt;
    }
    return std::nullopt;
}

void EventWatch::Resumed()
{
    if (idle_)
        idle_->Resumed(window_.Sys().input.TickCount());
    if (quiet_) {
        quiet_->Resumed();
        quietDecision_ = {};
    }
}

std::wstring EventWatch::StatusText() const
{
    if (!kind_)
        return {};
    switch (*kind_) {
    case EventKind::NoInput:
        return morvane::IdleStatusText(idleDecision_.remainingMs);
    case EventKind::NetworkQuiet:
        return morvane::QuietStatusText(quietDecision_.quietMs, limitMs_, quietDecision_.bytesPerSecond);
    case EventKind::ProgramExits:
        return morvane::ProgramStatusText(programPath_);
    }
    return {};
}
