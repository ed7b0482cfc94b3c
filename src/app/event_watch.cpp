// Reading the system for an event task, and waiting on a program's processes
// in the message loop.

#include "app/event_watch.h"

#include <algorithm>
#include <cstring>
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
    if (morvane::EventNeedsBattery(event.kind) && !sys_.battery.Present()) {
        plan.refusal = texts(morvane::Text::NoBattery);
        return plan;
    }
    if (!morvane::EventWatchesProgram(event.kind))
        return plan;
    const std::wstring name = morvane::ProgramFileName(event.programPath);
    const auto listed = running();
    if (!listed) {
        plan.refusal = texts(morvane::Text::ProgramsUnlisted, {{L"program", name}});
        return plan;
    }
    // Every process afresh: the plan replaces whatever is watched now.
    // A program whose use cannot be asked would never read as quiet.
    const auto measurable = [this, &plan] {
        return std::ranges::all_of(plan.waits, [this](const ProcessWait& wait) {
            return sys_.load.ProcessUse(wait.handle.Get()).has_value();
        });
    };
    if (!OpenWaits(event.programPath, *listed, {}, plan.waits) ||
        (event.kind == EventKind::ProgramQuiet && !measurable()))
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
    // Set first: the first reading of a load goes by it.
    kind_ = plan.event.kind;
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
    case EventKind::ProgramQuiet:
        programPath_ = plan.event.programPath;
        for (ProcessWait& wait : plan.waits)
            StartWaiting(std::move(wait));
        // A program's quiet is read as the other loads are.
        if (plan.event.kind == EventKind::ProgramExits)
            break;
        [[fallthrough]];
    case EventKind::ProcessorQuiet:
    case EventKind::DiskQuiet:
        level_ = plan.event.kind == EventKind::ProcessorQuiet
                     ? morvane::PercentLevel(plan.event.processorPercent).value_or(0)
                     : plan.quietBytesPerSecond;
        span_.emplace(plan.limitMs);
        spanDecision_ = {};
        lastSampleMs_ = 0;
        SampleLoad(0);
        break;
    case EventKind::BatteryBelow:
    case EventKind::OnBattery: {
        level_ = morvane::PercentLevel(plan.event.batteryPercent).value_or(0);
        charge_.reset();
        source_ = morvane::PowerSource::Unknown;
        if (plan.event.kind == EventKind::OnBattery)
            onBattery_.emplace(plan.limitMs);
        // Windows tells both at once, and the rest of the time only their changes.
        const HWND window = sys_.window ? sys_.window() : nullptr;
        for (const GUID* setting : {&GUID_BATTERY_PERCENTAGE_REMAINING, &GUID_ACDC_POWER_SOURCE})
            if (const HPOWERNOTIFY subscription = sys_.battery.Subscribe(window, *setting))
                subscriptions_.push_back(subscription);
        break;
    }
    }
}

void EventWatch::SampleLoad(std::int64_t nowMs)
{
    const std::int64_t sinceMs = nowMs - lastSampleMs_;
    std::optional<bool> quiet;
    reading_.reset();
    programUse_.reset();
    bool read = false;
    switch (*kind_) {
    case EventKind::ProcessorQuiet: {
        const auto times = sys_.load.ProcessorTimes();
        if (times && lastTimes_)
            reading_ = morvane::ProcessorUse({lastTimes_->idle, lastTimes_->kernel, lastTimes_->user},
                                             {times->idle, times->kernel, times->user});
        read = lastTimes_.has_value();
        lastTimes_ = times;
        if (reading_)
            quiet = *reading_ < level_;
        break;
    }
    case EventKind::DiskQuiet: {
        const auto bytes = sys_.load.DiskBytesTotal();
        if (bytes && lastDiskBytes_)
            reading_ = morvane::RateBetween(*lastDiskBytes_, *bytes, sinceMs);
        read = lastDiskBytes_.has_value();
        lastDiskBytes_ = bytes;
        if (reading_)
            quiet = *reading_ < level_;
        break;
    }
    case EventKind::ProgramQuiet: {
        auto use = ReadProgramUse();
        if (use && lastProgramUse_)
            programUse_ = morvane::ProgramUseBetween(*lastProgramUse_, *use, sinceMs);
        read = lastProgramUse_.has_value();
        lastProgramUse_ = std::move(use);
        if (programUse_)
            quiet = programUse_->processorPercent < morvane::kProgramQuietPercent &&
                    programUse_->bytesPerSecond < morvane::kProgramQuietBytesPerSecond;
        break;
    }
    default:
        return;
    }
    // The first reading after none (at arming, after a resume or a missing
    // one) is where the count starts from; it tells nothing by itself.
    if (read) {
        spanDecision_ = span_->Interval(lastSampleMs_, nowMs, quiet);
    } else {
        span_->Restart();
        spanDecision_ = {};
    }
    lastSampleMs_ = nowMs;
}

// The program's processes afresh (one started since is counted from now on),
// then the use of each: none when one cannot be asked, which must not read as
// quiet. No process left is the program's end, quiet too.
std::optional<std::vector<morvane::ProcessUse>> EventWatch::ReadProgramUse()
{
    WaitForProgram();
    if (retry_)
        return std::nullopt;
    std::vector<morvane::ProcessUse> use;
    for (const ProcessWait& wait : waits_) {
        const auto totals = sys_.load.ProcessUse(wait.handle.Get());
        if (!totals)
            return std::nullopt;
        use.push_back({wait.pid, totals->processorTime, totals->ioBytes});
    }
    return use;
}

bool EventWatch::PowerSettingChanged(const GUID& setting, const void* data, DWORD size)
{
    if (!kind_ || !morvane::EventNeedsBattery(*kind_) || !data || size < sizeof(DWORD))
        return false;
    DWORD value = 0;
    std::memcpy(&value, data, sizeof value);
    const std::int64_t now = MonotonicMs();
    if (setting == GUID_BATTERY_PERCENTAGE_REMAINING && value <= 100) {
        charge_ = static_cast<int>(value);
    } else if (setting == GUID_ACDC_POWER_SOURCE) {
        // PoAc, PoDc and PoHot (a UPS): only mains power is mains.
        source_ = value == 0 ? morvane::PowerSource::Mains : morvane::PowerSource::Battery;
        if (onBattery_)
            onBattery_->Source(source_, now);
    } else {
        return false;
    }
    return Look();
}

void EventWatch::Unsubscribe()
{
    for (const HPOWERNOTIFY subscription : subscriptions_)
        sys_.battery.Unsubscribe(subscription);
    subscriptions_.clear();
}

void EventWatch::Disarm()
{
    StopWaiting();
    Unsubscribe();
    kind_.reset();
    idle_.reset();
    quiet_.reset();
    span_.reset();
    lastTimes_.reset();
    lastDiskBytes_.reset();
    lastProgramUse_.reset();
    onBattery_.reset();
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

std::int64_t EventWatch::MonotonicNowMs() const
{
    return monotonicMs_ + static_cast<std::uint32_t>(sys_.input.TickCount() - lastTick_);
}

bool EventWatch::Look()
{
    if (!kind_)
        return false;
    // A timer overdue from before the sleep may come before the system's word
    // of the resume: the sleep counts as neither input nor quiet all the same.
    if (asleep_ && *kind_ != EventKind::ProgramExits && *kind_ != EventKind::BatteryBelow) {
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
    case EventKind::ProcessorQuiet:
    case EventKind::DiskQuiet:
    case EventKind::ProgramQuiet: {
        const std::int64_t now = MonotonicMs();
        if (now - lastSampleMs_ < morvane::kQuietSampleMs - 50)
            return false;
        SampleLoad(now);
        return spanDecision_.fire;
    }
    case EventKind::BatteryBelow:
        return morvane::BatteryRunsLow(charge_, source_, static_cast<int>(level_));
    case EventKind::OnBattery:
        return onBattery_->Look(MonotonicMs()).fire;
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
    // A quiet program's end is quiet too: its readings tell.
    if (!waits_.empty() || kind_ == EventKind::ProgramQuiet)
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
    case EventKind::ProcessorQuiet:
    case EventKind::DiskQuiet:
    case EventKind::ProgramQuiet:
        return static_cast<double>(morvane::kQuietSampleMs);
    case EventKind::BatteryBelow:
        return std::nullopt;
    case EventKind::OnBattery: {
        // Nothing to look at on mains power: Windows tells when that changes.
        const std::int64_t now = MonotonicNowMs();
        const auto remaining = onBattery_->RemainingMs(now);
        if (!remaining)
            return std::nullopt;
        return statusShown ? std::min(static_cast<double>(*remaining), 1000.0) : static_cast<double>(*remaining);
    }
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
    // The counters may have been reset while asleep: the next reading is where the count starts.
    if (span_) {
        lastTimes_.reset();
        lastDiskBytes_.reset();
        lastProgramUse_.reset();
        SampleLoad(MonotonicMs());
    }
    if (onBattery_)
        onBattery_->Resumed(MonotonicMs());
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
    case EventKind::ProcessorQuiet:
        return morvane::ProcessorStatusText(reading_, static_cast<int>(level_), spanDecision_.quietMs, limitMs_, texts);
    case EventKind::DiskQuiet:
        return morvane::DiskStatusText(reading_, level_, spanDecision_.quietMs, limitMs_, texts);
    case EventKind::ProgramQuiet:
        return morvane::ProgramQuietStatusText(programPath_, programUse_, spanDecision_.quietMs, limitMs_, texts);
    case EventKind::BatteryBelow:
        return morvane::BatteryStatusText(charge_, source_, static_cast<int>(level_), texts);
    case EventKind::OnBattery: {
        const std::int64_t now = MonotonicNowMs();
        return morvane::OnBatteryStatusText(source_, onBattery_->Look(now).quietMs, limitMs_, texts);
    }
    }
    return {};
}
