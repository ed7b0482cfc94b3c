// The task as the window shows it: Start and Stop, the tick and when it wakes,
// an edited field, the window's changes, and the operations carried out.

#include <cmath>
#include <utility>

#include "app/task_runner.h"
#include "app/operation_texts.h"
#include "common/int_text.h"
#include "power/executor.h"
#include "schedule/wake_rules.h"
#include "win32/application.h"

namespace {

constexpr wchar_t kIncompleteTime[] = L"Time is not complete, please complete integrity!";
constexpr wchar_t kRoutineNotice[] =
    L"The task repeats only while Morvane runs; turn on Auto Run to keep it after a restart.";
constexpr wchar_t kWakeTimersOff[] =
    L"The computer will not wake for the task: the power plan does not allow wake timers on this power source.";
constexpr wchar_t kNoResume[] = L"The computer will not wake for the task: this system cannot wake on a timer.";
constexpr wchar_t kWrongCount[] = L"Please fill in the correct time!";
constexpr wchar_t kNoProgram[] = L"Choose the program to wait for first.";
// The warning before firing counts this long from the event.
constexpr double kEventWarningDays = 60.0 / 86400.0;

}  // namespace

TaskRunner::TaskRunner(Parts parts)
    : p_(parts),
      alarm_(parts.window.App(), parts.window.Sys().power),
      warning_(parts.window, schedule_, parts.choices, parts.preferences,
               {.stop = [this] { Stop(); },
                .reschedule = [this] { Reschedule(); },
                .refreshStatus = [this] { RefreshStatus(); },
                .showTimingTarget = [this](morvane::DateTime target) { p_.fields.ShowTarget(target); },
                .execute = [this](morvane::PowerOperation operation) { Execute(operation); }}),
      watch_(parts.window)
{
    watch_.onHeld = [this] { EventHeld(); };
    watch_.onLookAgain = [this] { Reschedule(); };
    p_.tickTimer.OnTimer = [this] { Tick(); };
    // The alarm rings from the message loop itself, outside any window
    // procedure: its errors are reported here, or they would end the program.
    alarm_.OnRing = [this] { p_.window.Guarded([this] { Tick(); }); };
}

void TaskRunner::Start()
{
    if (p_.choices.SelectedMode() == morvane::ScheduleMode::Event) {
        StartEvent();
        return;
    }
    // A repeating task begins at its next occurrence, which replaces the date
    // the user picked.
    const morvane::Repeat repeat = p_.choices.SelectedRepeat();
    const bool routine = p_.choices.SelectedMode() == morvane::ScheduleMode::Timing &&
                         repeat != morvane::Repeat::Once && ShowNextOccurrence(repeat, false);
    const auto outcome = schedule_.Start(p_.choices.SelectedMode(), p_.fields.Timing(), p_.fields.Countdown(),
                                         p_.window.Sys().clock);
    switch (outcome) {
    case morvane::StartOutcome::Ignored:
        break;
    case morvane::StartOutcome::Incomplete:
        p_.choices.running.Set(std::nullopt);
        p_.window.ShowMessage(kIncompleteTime);
        break;
    case morvane::StartOutcome::Armed:
        watch_.Disarm();
        routine_ = routine ? std::optional(repeat) : std::nullopt;
        wakeArmed_ = false;
        KeepAwake(false);
        noticesPending_ = true;
        ShowArmed();
        break;
    }
}

void TaskRunner::StartEvent()
{
    if (const auto refusal = ArmEvent()) {
        // An event armed before is gone with the refused one.
        if (!Armed()) {
            Reschedule();
            p_.statusBar.SetSimpleText(kIdleBanner);
        }
        p_.choices.running.Set(std::nullopt);
        p_.window.ShowMessage(*refusal);
        return;
    }
    schedule_.Stop();
    warning_.Dismiss();
    routine_.reset();
    wakeArmed_ = false;
    KeepAwake(false);
    ShowArmed();
}

std::optional<std::wstring> TaskRunner::ArmEvent()
{
    const morvane::EventRequest event = p_.fields.Event();
    std::int64_t limitMs = 0;
    if (event.kind == morvane::EventKind::ProgramExits) {
        if (event.programPath.empty())
            return kNoProgram;
    } else {
        if (event.count.empty())
            return kIncompleteTime;
        const auto limit = morvane::EventLimitMs(event.count, event.unit);
        if (!limit)
            return kWrongCount;
        limitMs = *limit;
    }
    return watch_.Arm(event, limitMs, p_.choices.quietBytesPerSecond);
}

void TaskRunner::EventEdited()
{
    if (!watch_.IsArmed())
        return;
    const morvane::EventRequest event = p_.fields.Event();
    // A count being typed, or a kind picked before its program: the task
    // waits as it was until the fields are complete.
    const bool complete = event.kind == morvane::EventKind::ProgramExits ? !event.programPath.empty()
                                                                         : !event.count.empty();
    if (!complete)
        return;
    if (const auto refusal = ArmEvent()) {
        Stop();
        p_.window.ShowMessage(*refusal);
        return;
    }
    LookAtEvent();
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
    watch_.Disarm();
    const bool warn = p_.choices.warnBeforeFiring.IsOn();
    const morvane::Clock& clock = p_.window.Sys().clock;
    // From here on the task is a countdown to the operation, which the tick
    // fires in its second, with the operation selected then.
    schedule_.ArmAt(clock.Now() + (warn ? kEventWarningDays : 0), clock);
    if (!warn) {
        Tick();
        return;
    }
    RefreshStatus();
    warning_.Update();
    Reschedule();
}

void TaskRunner::RestoreRoutine(morvane::Repeat repeat)
{
    if (repeat == morvane::Repeat::Once || !ShowNextOccurrence(repeat, true))
        return;
    p_.choices.mode.Set(morvane::ScheduleMode::Timing);
    if (schedule_.Start(morvane::ScheduleMode::Timing, p_.fields.Timing(), p_.fields.Countdown(),
                        p_.window.Sys().clock) != morvane::StartOutcome::Armed)
        return;
    routine_ = repeat;
    noticesPending_ = true;
    ShowArmed();
}

std::optional<morvane::TimeOfDay> TaskRunner::FieldTime() const
{
    const morvane::TimingFields timing = p_.fields.Timing();
    const auto hour = morvane::ParseInt32(timing.hour);
    const auto minute = morvane::ParseInt32(timing.minute);
    if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59)
        return std::nullopt;
    return morvane::TimeOfDay{*hour, *minute};
}

bool TaskRunner::ShowNextOccurrence(morvane::Repeat repeat, bool atStart)
{
    const auto time = FieldTime();
    if (!time)
        return false;
    const morvane::Clock& clock = p_.window.Sys().clock;
    const auto next = atStart ? morvane::RoutineAtStart(repeat, *time, clock)
                              : morvane::NextRepeatOccurrence(repeat, *time, clock.Now(), clock.NowUtc(), clock);
    if (!next)
        return false;
    p_.fields.ShowTimeOfDay(next->date, time->hour, time->minute);
    return true;
}

// Also after a shutdown, restart or log-off Windows accepted: should the
// session go on after all (a program held it up), the routine still stands.
void TaskRunner::ComeRoundAgain()
{
    if (!routine_)
        return;
    const morvane::Repeat repeat = *routine_;
    routine_.reset();
    if (!ShowNextOccurrence(repeat, false) ||
        schedule_.Start(morvane::ScheduleMode::Timing, p_.fields.Timing(), p_.fields.Countdown(),
                        p_.window.Sys().clock) != morvane::StartOutcome::Armed)
        return;
    routine_ = repeat;
    RefreshStatus();
    Reschedule();
}

void TaskRunner::KeepAwake(bool on)
{
    if (std::exchange(keptAwake_, on) != on)
        p_.window.Sys().power.KeepSystemAwake(on);
}

void TaskRunner::ShowNotices()
{
    std::wstring text;
    const auto add = [&text](const wchar_t* notice) { text += (text.empty() ? L"" : L"\n") + std::wstring(notice); };
    if (routine_ && !p_.choices.autoRun.IsOn() && !std::exchange(routineNoticeShown_, true))
        add(kRoutineNotice);
    if (p_.choices.wake.IsOn()) {
        if (!p_.window.Sys().power.WakeTimersAllowed())
            add(kWakeTimersOff);
        else if (alarm_.WakeRefused())
            add(kNoResume);
    }
    if (!text.empty())
        p_.tray.ShowBalloon(3000, L"Morvane", text);
}

// Woken for the task, the system is kept awake until it fires: an unattended
// wake falls back asleep within minutes.
void TaskRunner::Resumed()
{
    if (watch_.IsArmed()) {
        watch_.Resumed();
        LookAtEvent();
        return;
    }
    if (!schedule_.IsRunning())
        return;
    const morvane::Clock& clock = p_.window.Sys().clock;
    std::optional<double> second;
    if (schedule_.Target() != 0)
        if (const auto start = schedule_.TargetSecondStartUtc(clock))
            second = static_cast<double>(*start);
    const auto decision = morvane::DecideOnResume(wakeArmed_, second, clock.NowUtc(),
                                                  morvane::TaskSchedule::kCatchUpSeconds * 1000);
    if (decision.fireDespiteSleep)
        schedule_.ForgetSleep();
    if (decision.holdAwake)
        KeepAwake(true);
    Reschedule();
}

void TaskRunner::ShowArmed()
{
    // Restarting the timer gives the first tick one full period after Start;
    // from then on the task says when it needs the next.
    alarm_.Cancel();
    p_.tickTimer.Schedule(50);
    p_.choices.running.Set(RunMark::Started);
    p_.tray.TellStarted();
}

void TaskRunner::Stop()
{
    watch_.Disarm();
    schedule_.Stop();
    routine_.reset();
    wakeArmed_ = false;
    KeepAwake(false);
    p_.choices.running.Set(RunMark::Stopped);
    Reschedule();  // no task: no tick, no alarm
    warning_.Dismiss();
    p_.statusBar.SetSimpleText(kIdleBanner);
    p_.tray.TellStopped();
}

void TaskRunner::Tick()
{
    if (watch_.IsArmed()) {
        LookAtEvent();
        return;
    }
    const auto outcome = schedule_.Tick(p_.window.Sys().clock, [this] { return p_.choices.operation.Value(); });
    const auto show = [&] {
        if (outcome.remaining)
            p_.statusBar.SetSimpleText(*outcome.remaining);
        if (outcome.idle) {
            routine_.reset();
            p_.choices.running.Set(RunMark::Stopped);
            p_.statusBar.SetSimpleText(kIdleBanner);
        }
        warning_.Update();
        Reschedule();
    };
    // The request leaves on the dot, before anything is redrawn; the window
    // catches up after it, a refused one included.
    if (outcome.fire) {
        wakeArmed_ = false;
        KeepAwake(false);
        try {
            Execute(*outcome.fire);
        } catch (...) {
            show();
            ComeRoundAgain();
            throw;
        }
    }
    show();
    if (outcome.fire)
        ComeRoundAgain();
}

void TaskRunner::Reschedule(std::optional<bool> statusShown)
{
    if (watch_.IsArmed()) {
        // The event's own looks, and no alarm: there is no moment to wake for.
        alarm_.Cancel();
        const bool shown = statusShown.value_or(p_.window.IsShowing()) && !::IsIconic(p_.window.Handle());
        if (const auto next = watch_.NextLookMs(shown))
            p_.tickTimer.Schedule(static_cast<UINT>(std::ceil(*next)) + 1);
        else
            p_.tickTimer.SetEnabled(false);
        return;
    }
    if (!schedule_.IsRunning()) {
        p_.tickTimer.SetEnabled(false);
        alarm_.Cancel();
        return;
    }
    const bool shown = statusShown.value_or(p_.window.IsShowing()) && !::IsIconic(p_.window.Handle());
    const morvane::Watchers watchers{shown, p_.choices.warnBeforeFiring.IsOn()};
    const morvane::WakePlan plan = schedule_.PlanWake(p_.window.Sys().clock, watchers);
    // A window timer comes no earlier than asked: one millisecond more lands
    // the tick after the moment, not just before it.
    p_.tickTimer.Schedule(static_cast<UINT>(std::ceil(plan.tickInMs)) + 1);
    if (plan.alarmAtUtc) {
        alarm_.SetAt(*plan.alarmAtUtc, p_.window.Sys().clock, p_.choices.wake.IsOn());
        wakeArmed_ = alarm_.Wakes();
    } else {
        alarm_.Cancel();
    }
    if (std::exchange(noticesPending_, false))
        ShowNotices();
}

void TaskRunner::RefreshStatus()
{
    if (watch_.IsArmed()) {
        p_.statusBar.SetSimpleText(watch_.StatusText());
        return;
    }
    if (!schedule_.IsRunning())
        return;
    if (const auto remaining = schedule_.Remaining(p_.window.Sys().clock))
        p_.statusBar.SetSimpleText(*remaining);
}

void TaskRunner::Execute(morvane::PowerOperation operation)
{
    ExecutePowerOperation(p_.window.Sys(), operation, p_.window.Handle());
}

// The selection, the mode and an armed task are left alone.
void TaskRunner::OneKey(morvane::PowerOperation operation)
{
    if (p_.choices.operationHints.IsOn()) {
        const int answer = p_.window.Sys().dialogs.ShowMessageBox(p_.window.App().ModalOwner(),
                                                                  TextsOf(operation).question, L"Confirm",
                                                                  MB_YESNO | MB_DEFBUTTON1 | MB_TASKMODAL);
        if (answer != IDYES)
            return;
    }
    Execute(operation);
}

void TaskRunner::FieldEdited(bool timing)
{
    KeepAwake(false);
    if (timing)
        schedule_.TimingFieldEdited(p_.fields.Timing(), p_.window.Sys().clock);
    else
        schedule_.CountdownFieldEdited(p_.fields.Countdown(), p_.window.Sys().clock);
    if (schedule_.IsRunning())
        Reschedule();
}

void TaskRunner::WindowChanged(std::optional<bool> shown)
{
    if (!Armed())
        return;
    RefreshStatus();
    Reschedule(shown);
}

// The time left and the moments to wake are read afresh. A task due by then
// fires at the next beat, not inside the message, which another program may be
// waiting on.
void TaskRunner::ClockChanged()
{
    if (!schedule_.IsRunning())
        return;
    RefreshStatus();
    warning_.Update();
    Reschedule();
}

void TaskRunner::WarningSwitched()
{
    warning_.Update();
    Reschedule();
}
