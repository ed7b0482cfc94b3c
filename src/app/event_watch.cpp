// Reading the system for an event task, and waiting on a program's processes
// in the message loop.

#include "app/event_watch.h"

#include <algorithm>
#include <memory>
#include <utility>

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

morvane::ProcessLister ProcessListerOf(ui::RunningPrograms& programs)
{
    return [&programs] { return ReadProcessList(programs); };
}

morvane::ProcessLister ProcessSnapshotOf(ui::RunningPrograms& programs)
{
    auto read = std::make_shared<std::optional<std::optional<morvane::ProcessList>>>();
    return [&programs, read] {
        if (!*read)
            *read = ReadProcessList(programs);
        return **read;
    };
}

EventWatch::~EventWatch() { StopWaiting(); }

EventWatch::Plan EventWatch::Prepare(const morvane::EventRequest& event, std::int64_t limitMs,
                                     double quietBytesPerSecond, const morvane::ProcessLister& running,
                                     const morvane::TextCatalogue& texts)
{
    Plan plan{event, limitMs, quietBytesPerSecond, {}, {}};
    if (event.kind != EventKind::ProgramExits)
        return plan;
    const std::wstring name = morvane::ProgramFileName(event.programPath);
    const auto listed = running();
    if (!listed) {
        plan.refusal = texts(morvane::Text::ProgramsUnlisted, {{L"program", name}});
        return plan;
    }
    // Every process afresh: the plan replaces whatever is watched now.
    if (!OpenWaits(event.programPath, *listed, {}, plan.waits))
        plan.refusal = texts(morvane::Text::ProgramOutOfReach, {{L"program", name}});
    else if (plan.waits.empty())
        plan.refusal = texts(morvane::Text::ProgramNotRunning, {{L"program", name}});
    if (!plan.refusal.empty())
        plan.waits.clear();
    return plan;
}

void EventWatch::Arm(Plan plan)
{
    Disarm();
    asleep_ = false;
    limitMs_ = plan.limitMs;
    lastTick_ = sys_.input.TickCount();
    monotonicMs_ = 0;
    switch (plan.event.kind) {
    case EventKind::NoInput:
        idle_.emplace(static_cast<std::uint32_t>(plan.limitMs), lastTick_, plan.use);
        idleDecision_ = {.remainingMs = static_cast<std::uint32_t>(plan.limitMs),
                         .nextLookMs = static_cast<std::uint32_t>(plan.limitMs)};
        idleEvent_ = plan.event;
        // Arming is use, for the keyboard and mouse as for any input.
        keyboardMouseTick_ = lastTick_;
        ListenToKeyboardMouse(plan.use.onlyKeyboardMouse);
        break;
    case EventKind::NetworkQuiet:
        quiet_.emplace(plan.limitMs, plan.quietBytesPerSecond);
        quietDecision_ = {};
        lastSampleMs_ = 0;
        if (const auto total = sys_.network.TrafficTotal())
            quietDecision_ = quiet_->Sample({0, *total});
        break;
    case EventKind::ProgramExits:
        programPath_ = plan.event.programPath;
        for (ProcessWait& wait : plan.waits)
            StartWaiting(std::move(wait));
        break;
    }
    kind_ = plan.event.kind;
}

void EventWatch::Disarm()
{
    StopWaiting();
    kind_.reset();
    idle_.reset();
    quiet_.reset();
    retry_ = false;
    returnSince_.reset();
    ListenToKeyboardMouse(false);
}

void EventWatch::WatchReturn()
{
    if (kind_ != EventKind::NoInput) {
        Disarm();
        return;
    }
    kind_.reset();
    returnSince_ = sys_.input.TickCount();
}

bool EventWatch::CameBack() { return returnSince_ && idle_->UsedSince(ReadIdle(), *returnSince_); }

std::optional<EventWatch::Plan> EventWatch::IdlePlan(morvane::IdleUse use) const
{
    if (!idle_)
        return std::nullopt;
    return Plan{.event = idleEvent_, .limitMs = limitMs_, .use = use};
}

void EventWatch::KeyboardMouseInput()
{
    if (listening_)
        keyboardMouseTick_ = sys_.input.TickCount();
}

void EventWatch::ListenToKeyboardMouse(bool listen)
{
    const HWND window = listen && sys_.window ? sys_.window() : nullptr;
    if (window && !listening_) {
        // Refused, the count hears every device's input rather than none.
        listening_ = sys_.input.ListenToKeyboardMouse(window);
    } else if (!listen && listening_) {
        listening_ = false;
        sys_.input.StopListeningToKeyboardMouse();
    }
}

morvane::IdleReading EventWatch::ReadIdle()
{
    // The tick first: an input read after it counts as input now.
    const std::uint32_t now = sys_.input.TickCount();
    return {now, sys_.input.LastInputTick(), sys_.input.DisplayHeldOn(),
            listening_ ? std::optional(keyboardMouseTick_) : std::nullopt};
}

void EventWatch::StopWaiting()
{
    for (const ProcessWait& wait : waits_)
        sys_.loop.RemoveWaitable(wait.handle.Get());
    waits_.clear();
}

std::int64_t EventWatch::MonotonicMs()
{
    const std::uint32_t tick = sys_.input.TickCount();
    monotonicMs_ += static_cast<std::uint32_t>(tick - std::exchange(lastTick_, tick));
    return monotonicMs_;
}

bool EventWatch::Look()
{
    if (!kind_)
        return false;
    // A timer overdue from before the sleep may come before the system's word
    // of the resume: the sleep counts as neither input nor quiet all the same.
    if (asleep_ && *kind_ != EventKind::ProgramExits) {
        Resumed();
        return false;
    }
    switch (*kind_) {
    case EventKind::NoInput:
        idleDecision_ = idle_->Look(ReadIdle());
        return idleDecision_.fire;
    case EventKind::NetworkQuiet: {
        const std::int64_t now = MonotonicMs();
        // The tick may come a little early or, at a quick beat, between samples.
        if (now - lastSampleMs_ < morvane::kQuietSampleMs - 50)
            return false;
        lastSampleMs_ = now;
        const auto total = sys_.network.TrafficTotal();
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
    const auto listed = ReadProcessList(sys_.programs);
    // An unreadable list is never read as "the program has ended".
    std::vector<ProcessWait> opened;
    retry_ = !listed || !OpenWaits(programPath_, *listed, waits_, opened);
    for (ProcessWait& wait : opened)
        StartWaiting(std::move(wait));
    return waits_.empty() && !retry_;
}

bool EventWatch::OpenWaits(const std::wstring& path, const morvane::ProcessList& listed,
                           const std::vector<ProcessWait>& waited, std::vector<ProcessWait>& waits) const
{
    bool all = true;
    for (const std::uint32_t pid : morvane::ProcessesOfProgram(listed.processes, path, listed.session)) {
        const auto same = [pid](const ProcessWait& wait) { return wait.pid == pid; };
        // A process waited on already is not opened again: its end is on its way.
        if (std::any_of(waited.begin(), waited.end(), same) || std::any_of(waits.begin(), waits.end(), same))
            continue;
        if (waited.size() + waits.size() >= kMostWaitsAtOnce)
            break;
        ui::ProcessWait wait = sys_.programs.OpenForWait(pid);
        if (!wait.handle) {
            // Gone since the list was read: one fewer to wait for. Any other
            // refusal leaves a process that may still run and cannot be waited on.
            if (wait.error != ERROR_INVALID_PARAMETER)
                all = false;
            continue;
        }
        waits.push_back({pid, std::move(wait.handle)});
    }
    return all;
}

void EventWatch::StartWaiting(ProcessWait wait)
{
    const HANDLE handle = wait.handle.Get();
    sys_.loop.AddWaitable(handle, [this, handle] { sys_.report.Guarded([this, handle] { ProcessEnded(handle); }); });
    waits_.push_back(std::move(wait));
}

void EventWatch::ProcessEnded(HANDLE handle)
{
    sys_.loop.RemoveWaitable(handle);
    std::erase_if(waits_, [handle](const ProcessWait& wait) { return wait.handle.Get() == handle; });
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

std::vector<std::uint32_t> EventWatch::WaitedPids() const
{
    std::vector<std::uint32_t> pids;
    for (const ProcessWait& wait : waits_)
        pids.push_back(wait.pid);
    return pids;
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
    asleep_ = false;
    if (idle_)
        idle_->Resumed(sys_.input.TickCount());
    if (quiet_) {
        quiet_->Resumed();
        quietDecision_ = {};
    }
}

std::wstring EventWatch::StatusText(const morvane::TextCatalogue& texts) const
{
    if (!kind_)
        return {};
    switch (*kind_) {
    case EventKind::NoInput:
        return morvane::IdleStatusText(idleDecision_.remainingMs, texts);
    case EventKind::NetworkQuiet:
        return morvane::QuietStatusText(quietDecision_.quietMs, limitMs_, quietDecision_.bytesPerSecond, texts);
    case EventKind::ProgramExits:
        return morvane::ProgramStatusText(programPath_, texts);
    }
    return {};
}
