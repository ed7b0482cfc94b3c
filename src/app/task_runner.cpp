// The task as the window shows it: Start and Stop, the tick and when it wakes,
// an edited field, the window's changes, and the operations carried out.

#include "app/task_runner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/operation_texts.h"
#include "common/int_text.h"
#include "power/executor.h"
#include "schedule/standing_schedule.h"
#include "schedule/wake_rules.h"
#include "win32/system_time.h"

using morvane::ScheduleMode;
using morvane::SecondState;
using morvane::Text;

namespace {

// The warning before firing counts this long from the event.
constexpr double kEventWarningDays = 60.0 / 86400.0;
constexpr int kPostponeMinutes = 10;
// The beat that settles a second begun: it fires, or returns to idle.
constexpr UINT kQuickBeatMs = 50;

}  // namespace

TaskRunner::TaskRunner(Seams seams, Views views)
    : sys_(std::move(seams)), v_(std::move(views)), schedule_(v_.texts), watch_(sys_.watch)
{
    watch_.onHeld = [this] { EventHeld(); };
    watch_.onLookAgain = [this] { Reschedule(); };
    v_.tickTimer.OnTimer = [this] { Tick(); };
    // The alarm rings from the message loop itself, outside any window
    // procedure: its errors are reported here, or they would end the program.
    v_.alarm.OnRing = [this] { sys_.report.Guarded([this] { Tick(); }); };
    // The warning's answers act on the task here, and only here.
    v_.warning.onPostpone = [this] { Postpone(); };
    v_.warning.onCancel = [this] { Stop(); };
    v_.warning.onDoItNow = [this] { FireNow(); };
    v_.warning.onClosed = [this] {
        // Closed, the warning no longer asks: the task fires at its time, whatever the user does.
        watch_.Disarm();
        schedule_.DismissWarning();
        Reschedule();
    };
    v_.choices.repeat.Subscribe([this](const std::optional<morvane::Repeat>&) { RepeatPicked(); });
    v_.choices.filmIsUse.Subscribe([this](const auto&) { IdleUseChosen(); });
    v_.choices.onlyKeyboardMouse.Subscribe([this](const auto&) { IdleUseChosen(); });
}

TaskRunner::~TaskRunner() { SetSystemHold(std::nullopt); }

void TaskRunner::Start()
{
    if (const auto refusal = TryStart()) {
        v_.choices.lastStartOrStop.Set(std::nullopt);
        sys_.report.ShowMessage(*refusal);
    }
}

std::optional<std::wstring> TaskRunner::TryStart()
{
    const ScheduleMode mode = v_.choices.SelectedMode();
    if (mode == ScheduleMode::Event) {
        const morvane::EventRequest event = v_.fields.Event();
        EventWatch::Plan plan = PrepareEvent(event, RateFor(event.kind), ProcessListerOf(sys_.watch.programs));
        if (!plan.refusal.empty())
            return plan.refusal;
        StartEvent(std::move(plan));
        return std::nullopt;
    }
    const morvane::TimingFields timing = v_.fields.Timing();
    const morvane::Repeat repeat = v_.choices.SelectedRepeat();
    if (mode == ScheduleMode::Timing && repeat != morvane::Repeat::Once && !timing.hour.empty() &&
        !timing.minute.empty()) {
        // The time is read as a one-off task's would be, errors and all; the
        // days then decide the date, which replaces the one picked.
        morvane::TimingTarget(timing.date, timing.dateText, timing.hour, timing.minute);
        const morvane::Clock& clock = sys_.clock;
        const auto time = FieldTime();
        const auto next = time ? morvane::NextRepeatOccurrence(repeat, *time, clock.Now(), clock.NowUtc(), clock,
                                                               morvane::RepeatedHour::FirstShowing)
                               : std::nullopt;
        if (next) {
            DropArmed();
            ArmRoutine({repeat, *time}, *next);
            noticesPending_ = true;
            ShowArmed();
            return std::nullopt;
        }
        // None within the calendar: a one-off task on the date picked.
    }
    switch (schedule_.Start(mode, timing, v_.fields.Countdown(), sys_.clock)) {
    case morvane::StartOutcome::Ignored:
        break;
    case morvane::StartOutcome::Incomplete:
        return v_.texts(Text::IncompleteTime);
    case morvane::StartOutcome::Armed:
        DropArmed();
        noticesPending_ = true;
        ShowArmed();
        break;
    }
    return std::nullopt;
}

EventWatch::Plan TaskRunner::PrepareEvent(const morvane::EventRequest& event, double quietBytesPerSecond,
                                          const morvane::ProcessLister& running)
{
    std::int64_t limitMs = 0;
    if (morvane::EventWatchesProgram(event.kind) && event.programPath.empty())
        return {.refusal = v_.texts(Text::NoProgram)};
    if (morvane::EventHasCount(event.kind)) {
        if (event.count.empty())
            return {.refusal = v_.texts(Text::IncompleteTime)};
        const auto limit = morvane::EventLimitMs(event.count, event.unit);
        if (!limit)
            return {.refusal = v_.texts(Text::WrongTime)};
        limitMs = *limit;
    }
    const std::wstring* percent = event.kind == morvane::EventKind::ProcessorQuiet ? &event.processorPercent
                                  : event.kind == morvane::EventKind::BatteryBelow ? &event.batteryPercent
                                                                                   : nullptr;
    if (percent && !morvane::PercentLevel(*percent))
        return {.refusal = v_.texts(percent->empty() ? Text::IncompleteTime : Text::WrongPercent)};
    EventWatch::Plan plan = watch_.Prepare(event, limitMs, quietBytesPerSecond, running, v_.texts);
    plan.use = v_.choices.IdleUse();
    return plan;
}

double TaskRunner::RateFor(morvane::EventKind kind) const
{
    return kind == morvane::EventKind::DiskQuiet ? v_.choices.diskBytesPerSecond : v_.choices.quietBytesPerSecond;
}

void TaskRunner::PowerSettingChanged(const GUID& setting, const void* data, DWORD size)
{
    if (!watch_.IsArmed())
        return;
    if (watch_.PowerSettingChanged(setting, data, size)) {
        EventHeld();
        return;
    }
    RefreshStatus();
    Reschedule();
}

void TaskRunner::StartEvent(EventWatch::Plan plan)
{
    DropArmed();
    schedule_.Stop();
    v_.warning.Dismiss();
    std::wstring reason = morvane::HoldReasonText(plan.event, v_.texts);
    watch_.Arm(std::move(plan));
    ShowArmed(std::move(reason));
}

void TaskRunner::EventEdited()
{
    if (!watch_.IsArmed()) {
        Kept();
        return;
    }
    const morvane::EventRequest event = v_.fields.Event();
    // A count being typed, or a kind picked before its program: the task
    // waits as it was until the fields are complete.
    const bool complete = (!morvane::EventWatchesProgram(event.kind) || !event.programPath.empty()) &&
                          (!morvane::EventHasCount(event.kind) || !event.count.empty()) &&
                          (event.kind != morvane::EventKind::ProcessorQuiet || !event.processorPercent.empty()) &&
                          (event.kind != morvane::EventKind::BatteryBelow || !event.batteryPercent.empty());
    if (!complete) {
        Kept();
        return;
    }
    EventWatch::Plan plan = PrepareEvent(event, RateFor(event.kind), ProcessListerOf(sys_.watch.programs));
    if (!plan.refusal.empty()) {
        Stop();
        sys_.report.ShowMessage(plan.refusal);
        Kept();
        return;
    }
    std::wstring reason = morvane::HoldReasonText(plan.event, v_.texts);
    watch_.Arm(std::move(plan));
    LookAtEvent();
    // The edited event's reason, unless the edit made the task fire at once,
    // which let the system go.
    if (systemHeldFor_)
        SetSystemHold(std::move(reason));
    Kept();
}

void TaskRunner::LookAtEvent()
{
    if (watch_.Look()) {
        EventHeld();
        return;
    }
    RefreshStatus();
    Reschedule();
}

void TaskRunner::EventHeld()
{
    const bool warn = v_.choices.warnBeforeFiring.IsOn();
    // Over the warning's minute a No Input task still listens for the user.
    if (warn)
        watch_.WatchReturn();
    else
        watch_.Disarm();
    const morvane::Clock& clock = sys_.clock;
    // From here on the task is a countdown to the operation, which the tick
    // fires in its second, with the operation selected then.
    schedule_.ArmAt(clock.Now() + (warn ? kEventWarningDays : 0), clock);
    if (!warn) {
        Tick();
        return;
    }
    RefreshStatus();
    UpdateWarning();
    Reschedule();
}

void TaskRunner::ComeBack()
{
    auto plan = watch_.IdlePlan(v_.choices.IdleUse());
    if (!plan)
        return;
    StartEvent(std::move(*plan));
    RefreshStatus();
}

void TaskRunner::IdleUseChosen()
{
    if (watch_.WatchesReturn()) {
        ComeBack();
        return;
    }
    if (!watch_.IsArmed())
        return;
    if (auto plan = watch_.IdlePlan(v_.choices.IdleUse())) {
        watch_.Arm(std::move(*plan));
        LookAtEvent();
    }
}

void TaskRunner::SaveInto(Settings& settings) const
{
    settings.routine = RoutineArmed();
    // The routine's own time, whatever the fields hold while being edited.
    if (RoutineArmed()) {
        settings.hour = std::to_wstring(routine_->time.hour);
        settings.minute = std::to_wstring(routine_->time.minute);
    }
}

void TaskRunner::Restore(const Settings& stored)
{
    const morvane::Repeat repeat = stored.repeat.value_or(morvane::Repeat::Once);
    const auto hour = morvane::ParseInt32(stored.hour);
    const auto minute = morvane::ParseInt32(stored.minute);
    if (!stored.routine.value_or(false) || !hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59)
        return;
    const morvane::TimeOfDay time{*hour, *minute};
    const auto next = morvane::RoutineAtStart(repeat, time, sys_.clock);
    if (!next)
        return;
    v_.choices.mode.Set(ScheduleMode::Timing);
    ArmRoutine({repeat, time}, *next);
    noticesPending_ = true;
    ShowArmed();
}

std::optional<morvane::TimeOfDay> TaskRunner::FieldTime() const { return v_.fields.WholeTime(); }

void TaskRunner::ArmRoutine(Routine routine, const morvane::NextOccurrence& next, bool showTime)
{
    schedule_.ArmAt(next.moment, sys_.clock);
    routine_ = routine;
    if (showTime)
        v_.fields.ShowTimeOfDay(next.date, routine.time.hour, routine.time.minute);
    else
        v_.fields.ShowDate(next.date);
}

void TaskRunner::DropArmed()
{
    watch_.Disarm();
    routine_.reset();
    wakeFor_.reset();
    holdFor_.reset();
    UpdateKeepAwake();
}

// Also after a shutdown, restart or log-off Windows accepted: should the
// session go on after all (a program held it up), the routine still stands.
// An occurrence in an hour that comes twice counts once, at its first pass:
// the routine never fires twice in one day.
void TaskRunner::ComeRoundAgain(double afterUtc)
{
    if (!routine_)
        return;
    const Routine routine = *routine_;
    const morvane::Clock& clock = sys_.clock;
    const auto next = morvane::NextRepeatOccurrence(routine.repeat, routine.time, clock.Now(), afterUtc, clock);
    if (!next) {
        routine_.reset();
        Kept();
        return;
    }
    ArmRoutine(routine, *next);
    RefreshStatus();
    Kept();
}

void TaskRunner::ComeRoundAfterMiss()
{
    const morvane::DateTime missed = schedule_.Target();
    const auto second = schedule_.TargetSecondStartUtc(sys_.clock);
    ComeRoundAgain(std::max(sys_.clock.NowUtc(), second ? static_cast<double>(*second) : 0.0));
    if (!RoutineArmed())
        return;
    const std::wstring text = v_.texts(Text::Missed, {{L"operation", NameOf(v_.choices.operation.Value(), v_.texts)},
                                                      {L"missed", MomentText(missed, v_.texts)},
                                                      {L"next", MomentText(schedule_.Target(), v_.texts)}});
    v_.tray.ShowBalloon(3000, L"Morvane", text);
}

void TaskRunner::Settle()
{
    if (schedule_.IsRunning() && routine_ &&
        schedule_.StateOfSecond(sys_.clock, WokenForTarget()) == SecondState::Missed)
        ComeRoundAfterMiss();
}

// The wake counts from the first look after it, and lasts as a catch-up does:
// a task that cannot fire then (nothing selected) is not carried out later.
bool TaskRunner::WokenForTarget() const
{
    if (!wakeFor_ || !schedule_.Slept() || !awakeSince_)
        return false;
    const auto second = schedule_.TargetSecondStartUtc(sys_.clock);
    return second == wakeFor_ &&
           morvane::DecideOnResume(true, static_cast<double>(*second), *awakeSince_).fireDespiteSleep &&
           sys_.clock.NowUtc() - *awakeSince_ <= morvane::TaskSchedule::kCatchUpSeconds * 1000;
}

void TaskRunner::NoteAwake()
{
    if (!awakeSince_)
        awakeSince_ = sys_.clock.NowUtc();
}

void TaskRunner::UpdateKeepAwake()
{
    bool keep = false;
    if (holdFor_ && schedule_.IsRunning() && schedule_.TargetSecondStartUtc(sys_.clock) == holdFor_) {
        const SecondState state = schedule_.StateOfSecond(sys_.clock, WokenForTarget());
        keep = state == SecondState::Due ||
               (state == SecondState::Ahead &&
                static_cast<double>(*holdFor_) - sys_.clock.NowUtc() <= morvane::kWakeLeadMs);
    }
    if (!keep)
        holdFor_.reset();
    if (std::exchange(keptAwake_, keep) == keep)
        return;
    if (v_.keepAwake)
        v_.keepAwake(keep);
    else
        sys_.power.KeepSystemAwake(keep);
}

void TaskRunner::SetSystemHold(std::optional<std::wstring> reason)
{
    if (reason == systemHeldFor_)
        return;
    systemHeldFor_ = std::move(reason);
    if (systemHeldFor_)
        sys_.requests.HoldSystem(*systemHeldFor_);
    else
        sys_.requests.ReleaseSystem();
}

void TaskRunner::UpdateSystemHold()
{
    if (!Armed())
        SetSystemHold(std::nullopt);
}

void TaskRunner::ShowNotices()
{
    std::wstring text;
    const auto add = [&](Text notice) { text += (text.empty() ? L"" : L"\n") + v_.texts(notice); };
    if (routine_ && !v_.choices.autoRun.IsOn() && !std::exchange(routineNoticeShown_, true))
        add(Text::NoAutoRun);
    if (v_.choices.wake.IsOn()) {
        if (!sys_.power.WakeTimersAllowed())
            add(Text::NoWakeTimers);
        else if (v_.alarm.WakeRefused())
            add(Text::NoResume);
    }
    if (!text.empty())
        v_.tray.ShowBalloon(3000, L"Morvane", text);
}

void TaskRunner::Suspending()
{
    awakeSince_.reset();
    schedule_.NoteSleep();
    watch_.Suspending();
}

// Woken for the task ahead of its second, the system is kept awake until it
// fires: an unattended wake falls back asleep within minutes. Woken for it a
// little after, the task fires at the next beat.
void TaskRunner::Resumed()
{
    NoteAwake();
    if (watch_.IsArmed()) {
        watch_.Resumed();
        LookAtEvent();
        return;
    }
    if (!schedule_.IsRunning())
        return;
    const morvane::Clock& clock = sys_.clock;
    const auto second = schedule_.Target() != 0 ? schedule_.TargetSecondStartUtc(clock) : std::nullopt;
    const bool wakeArmed = second && second == wakeFor_;
    const auto decision = morvane::DecideOnResume(
        wakeArmed, second ? std::optional(static_cast<double>(*second)) : std::nullopt, clock.NowUtc());
    if (decision.holdAwake)
        holdFor_ = second;
    Settle();
    RefreshStatus();
    UpdateWarning();
    Reschedule();
}

void TaskRunner::ShowArmed(std::optional<std::wstring> hold)
{
    // Restarting the timer gives the first tick one full period after Start;
    // from then on the task says when it needs the next.
    v_.alarm.Cancel();
    v_.tickTimer.Schedule(50);
    v_.choices.lastStartOrStop.Set(RunMark::Started);
    v_.tray.TellStarted();
    SetSystemHold(std::move(hold));
    Kept();
}

void TaskRunner::Stop()
{
    DropArmed();
    schedule_.Stop();
    v_.choices.lastStartOrStop.Set(RunMark::Stopped);
    Reschedule();  // no task: no tick, no alarm
    v_.warning.Dismiss();
    v_.statusBar.SetSimpleText(v_.texts(Text::Ready));
    v_.tray.TellStopped();
    Kept();
}

void TaskRunner::Tick()
{
    if (watch_.IsArmed()) {
        LookAtEvent();
        return;
    }
    NoteAwake();
    // The warning's looks come each second: any use since it began is the
    // user back. A warning answered or closed no longer asks.
    if (watch_.WatchesReturn()) {
        if (!v_.warning.IsShowing()) {
            watch_.Disarm();
        } else if (watch_.CameBack()) {
            ComeBack();
            return;
        }
    }
    const morvane::Clock& clock = sys_.clock;
    const auto second = schedule_.Target() != 0 ? schedule_.TargetSecondStartUtc(clock) : std::nullopt;
    const auto outcome = schedule_.Tick(
        clock, [this] { return v_.choices.operation.Value(); }, WokenForTarget());
    if (outcome.fire) {
        // What the status showed as the second began stays until the window catches up.
        if (outcome.remaining)
            v_.statusBar.SetSimpleText(*outcome.remaining);
        Fire(*outcome.fire, second);
        return;
    }
    if (outcome.remaining)
        v_.statusBar.SetSimpleText(*outcome.remaining);
    if (outcome.idle) {
        routine_.reset();
        v_.choices.lastStartOrStop.Set(RunMark::Stopped);
        v_.statusBar.SetSimpleText(v_.texts(Text::Ready));
        Kept();
    }
    if (outcome.missed && routine_)
        ComeRoundAfterMiss();
    UpdateWarning();
    Reschedule();
}

// The request leaves on the dot, before anything is redrawn; the window
// catches up after it, a refused one included. A routine comes round for the
// occurrence after the one carried out, however early that was.
void TaskRunner::Fire(morvane::PowerOperation operation, std::optional<std::int64_t> second)
{
    const double after = std::max(sys_.clock.NowUtc(), second ? static_cast<double>(*second) : 0.0);
    // Gone as at a firing tick: without a routine, the next tick returns to idle.
    schedule_.MarkFired();
    // Nothing more is listened for.
    watch_.Disarm();
    wakeFor_.reset();
    holdFor_.reset();
    UpdateKeepAwake();
    // A request held could keep Sleep and Hibernation from happening.
    SetSystemHold(std::nullopt);
    const auto catchUp = [&] {
        ComeRoundAgain(after);
        UpdateWarning();
        Reschedule();
    };
    try {
        if (second && v_.claimSameSecond)
            if (const auto other = v_.claimSameSecond(*second))
                operation = morvane::Stronger(operation, *other);
        Execute(operation);
    } catch (...) {
        catchUp();
        throw;
    }
    catchUp();
}

std::optional<morvane::PowerOperation> TaskRunner::ClaimSecond(std::int64_t second)
{
    if (watch_.IsArmed() || !schedule_.IsRunning() || schedule_.Target() == 0 ||
        schedule_.TargetSecondStartUtc(sys_.clock) != second)
        return std::nullopt;
    const auto operation = v_.choices.operation.Value();
    if (!operation)
        return std::nullopt;
    schedule_.MarkFired();
    watch_.Disarm();
    wakeFor_.reset();
    holdFor_.reset();
    UpdateKeepAwake();
    ComeRoundAgain(std::max(sys_.clock.NowUtc(), static_cast<double>(second)));
    UpdateWarning();
    Reschedule();
    return operation;
}

void TaskRunner::Postpone()
{
    // A task that fired already (a click queued behind the firing tick) has
    // nothing left to move.
    if (!schedule_.IsRunning() || schedule_.Target() == 0)
        return;
    // Postponed, the task is a countdown to its operation: the user answered.
    watch_.Disarm();
    schedule_.Postpone(kPostponeMinutes, sys_.clock);
    // This occurrence only: a routine keeps its days and time of day, shown in
    // the fields; a one-off timing task's fields follow its target.
    const morvane::DateTime target = schedule_.Target();
    if (!routine_ && v_.choices.SelectedMode() == ScheduleMode::Timing && morvane::IsWithinCalendar(target))
        v_.fields.ShowTarget(target);
    RefreshStatus();
    UpdateWarning();
    Reschedule();
    Kept();
}

// The task fires early, by the same path as at its second.
void TaskRunner::FireNow()
{
    // A task that fired already (a click queued behind the firing tick) is not
    // carried out a second time.
    if (!schedule_.IsRunning() || schedule_.Target() == 0)
        return;
    const auto operation = v_.choices.operation.Value();
    if (!operation) {
        v_.warning.SetNotice(v_.texts(Text::NoOperation));
        return;
    }
    Fire(*operation, schedule_.TargetSecondStartUtc(sys_.clock));
}

void TaskRunner::UpdateWarning()
{
    const auto seconds = v_.choices.warnBeforeFiring.IsOn() ? schedule_.WarningSecondsLeft(sys_.clock)
                                                            : std::optional<int>();
    if (seconds) {
        const auto& operation = v_.choices.operation.Value();
        if (operation)
            v_.warning.SetNotice(L"");  // the reason it gave is gone
        std::wstring text = WarningText(NameOf(operation, v_.texts), *seconds, v_.texts);
        if (watch_.WatchesReturn())
            text += L"\n" + v_.texts(Text::AnyInputCancels);
        v_.warning.ShowCountdown(text);
    } else if (v_.warning.IsShowing()) {
        v_.warning.Dismiss();
    }
}

void TaskRunner::Reschedule(std::optional<bool> statusShown)
{
    UpdateSystemHold();
    if (watch_.IsArmed()) {
        // The event's own looks, and no alarm: there is no moment to wake for.
        v_.alarm.Cancel();
        if (const auto next = watch_.NextLookMs(v_.statusShown(statusShown)))
            v_.tickTimer.Schedule(static_cast<UINT>(std::ceil(*next)) + 1);
        else
            v_.tickTimer.SetEnabled(false);
        UpdateKeepAwake();
        return;
    }
    if (!schedule_.IsRunning()) {
        v_.tickTimer.SetEnabled(false);
        v_.alarm.Cancel();
        UpdateKeepAwake();
        return;
    }
    // Whatever brings the task a look brings a routine whose occurrence went by
    // round at once, so that its status never counts up.
    Settle();
    const morvane::Clock& clock = sys_.clock;
    const morvane::Watchers watchers{v_.statusShown(statusShown), v_.choices.warnBeforeFiring.IsOn()};
    const morvane::WakePlan plan = schedule_.PlanWake(clock, watchers);
    // A window timer comes no earlier than asked: one millisecond more lands
    // the tick after the moment, not just before it. A second woken for, long
    // begun, fires at the next beat.
    UINT tickInMs = static_cast<UINT>(std::ceil(plan.tickInMs)) + 1;
    if (schedule_.StateOfSecond(clock, WokenForTarget()) == SecondState::Due)
        tickInMs = std::min(tickInMs, kQuickBeatMs);
    v_.tickTimer.Schedule(tickInMs);
    if (plan.alarmAtUtc) {
        v_.alarm.SetAt(*plan.alarmAtUtc, clock, v_.choices.wake.IsOn());
        // Only a system whose plan lets it wake on a timer wakes for the alarm.
        wakeFor_.reset();
        if (v_.alarm.Wakes() && sys_.power.WakeTimersAllowed())
            wakeFor_ = schedule_.TargetSecondStartUtc(clock);
    } else {
        v_.alarm.Cancel();
    }
    UpdateKeepAwake();
    if (std::exchange(noticesPending_, false))
        ShowNotices();
}

void TaskRunner::LanguageChanged()
{
    if (!Armed()) {
        v_.statusBar.SetSimpleText(v_.texts(Text::Ready));
    } else if (schedule_.IsRunning() && schedule_.Target() == 0) {
        // Fired, and idle at the next beat: the status still shows the second reached.
        v_.statusBar.SetSimpleText(
            v_.texts(Text::Remaining, {{L"days", L"0"}, {L"minutes", L"0"}, {L"seconds", L"0"}}));
    } else {
        RefreshStatus();
    }
    if (v_.warning.IsShowing() && schedule_.IsRunning())
        UpdateWarning();
}

void TaskRunner::RefreshStatus()
{
    if (watch_.IsArmed()) {
        v_.statusBar.SetSimpleText(watch_.StatusText(v_.texts));
        return;
    }
    if (!schedule_.IsRunning())
        return;
    if (const auto remaining = schedule_.Remaining(sys_.clock))
        v_.statusBar.SetSimpleText(*remaining);
}

void TaskRunner::Execute(morvane::PowerOperation operation)
{
    Request(operation, v_.choices.letProgramsSave.IsOn() ? morvane::SessionEnding::LetProgramsSave
                                                         : morvane::SessionEnding::AsUsual);
}

void TaskRunner::ForceSessionEnd(morvane::PowerOperation operation)
{
    Request(operation, morvane::SessionEnding::Forced);
}

void TaskRunner::Request(morvane::PowerOperation operation, morvane::SessionEnding ending)
{
    if (v_.beforeRequest)
        v_.beforeRequest();
    ExecutePowerOperation(sys_.power, sys_.privileges, sys_.messages, operation, v_.window(), ending);
    if (morvane::EndsSession(operation) && v_.sessionEndAsked)
        v_.sessionEndAsked(operation, ending);
}

void TaskRunner::Kept()
{
    if (v_.keptChanged)
        v_.keptChanged();
}

// The selection, the mode and an armed task are left alone.
void TaskRunner::OneKey(morvane::PowerOperation operation)
{
    if (v_.choices.operationHints.IsOn()) {
        const int answer = sys_.report.Ask(v_.texts(TextsOf(operation).question), v_.texts(Text::Confirm),
                                           MB_YESNO | MB_DEFBUTTON1 | MB_TASKMODAL);
        if (answer != IDYES)
            return;
    }
    Execute(operation);
}

void TaskRunner::FieldEdited(bool timing)
{
    if (!schedule_.IsRunning()) {
        Kept();
        return;
    }
    const morvane::Clock& clock = sys_.clock;
    if (timing && routine_) {
        // The days stay; a whole time of day other than the routine's is the
        // routine's from now on, at its next occurrence. The fields keep what
        // the user typed: only the date follows.
        const auto time = FieldTime();
        if (time && !(*time == routine_->time)) {
            const auto next = morvane::NextRepeatOccurrence(routine_->repeat, *time, clock.Now(), clock.NowUtc(), clock,
                                                            morvane::RepeatedHour::FirstShowing);
            if (next)
                ArmRoutine({routine_->repeat, *time}, *next, false);
        }
    } else if (timing) {
        schedule_.TimingFieldEdited(v_.fields.Timing(), clock);
    } else {
        // The task now fires when the countdown says: a routine ends there.
        const morvane::DateTime before = schedule_.Target();
        schedule_.CountdownFieldEdited(v_.fields.Countdown(), clock);
        if (schedule_.Target() != before)
            routine_.reset();
    }
    Reschedule();
    Kept();
}

// Once: the armed occurrence stays, and the task ends with it. Other days:
// the routine comes round on them, from its next occurrence.
void TaskRunner::RepeatPicked()
{
    if (!RoutineArmed())
        return;
    const morvane::Repeat repeat = v_.choices.SelectedRepeat();
    if (repeat == morvane::Repeat::Once) {
        routine_.reset();
        return;
    }
    const morvane::Clock& clock = sys_.clock;
    const auto next = morvane::NextRepeatOccurrence(repeat, routine_->time, clock.Now(), clock.NowUtc(), clock,
                                                    morvane::RepeatedHour::FirstShowing);
    if (!next)
        return;
    ArmRoutine({repeat, routine_->time}, *next);
    RefreshStatus();
    UpdateWarning();
    Reschedule();
}

void TaskRunner::WindowChanged(std::optional<bool> shown)
{
    if (!Armed())
        return;
    Reschedule(shown);
    RefreshStatus();
}

// The time left and the moments to wake are read afresh; a routine's
// occurrence the clock moved past comes round. A task due by then fires at the
// next beat, not inside the message, which another program may be waiting on.
void TaskRunner::ClockChanged()
{
    if (!schedule_.IsRunning())
        return;
    Settle();
    RefreshStatus();
    UpdateWarning();
    Reschedule();
}

void TaskRunner::WarningSwitched()
{
    UpdateWarning();
    Reschedule();
}
