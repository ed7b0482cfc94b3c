// The task as the window shows it: Start and Stop, the tick and when it wakes,
// an edited field, the window's changes, and the operations carried out.

#include <cmath>

#include "app/task_runner.h"
#include "app/operation_texts.h"
#include "win32/application.h"
#include "power/executor.h"

namespace {

constexpr wchar_t kIncompleteTime[] = L"Time is not complete, please complete integrity!";

}  // namespace

TaskRunner::TaskRunner(Parts parts)
    : p_(parts),
      alarm_(parts.window.App()),
      warning_(parts.window, schedule_, parts.choices, parts.preferences,
               {.stop = [this] { Stop(); },
                .reschedule = [this] { Reschedule(); },
                .refreshStatus = [this] { RefreshStatus(); },
                .showTimingTarget = [this](morvane::DateTime target) { p_.fields.ShowTarget(target); },
                .execute = [this](morvane::PowerOperation operation) { Execute(operation); }})
{
    p_.tickTimer.OnTimer = [this] { Tick(); };
    // The alarm rings from the message loop itself, outside any window
    // procedure: its errors are reported here, or they would end the program.
    alarm_.OnRing = [this] { p_.window.Guarded([this] { Tick(); }); };
}

void TaskRunner::Start()
{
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
        ShowArmed();
        break;
    }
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
    schedule_.Stop();
    p_.choices.running.Set(RunMark::Stopped);
    Reschedule();  // no task: no tick, no alarm
    warning_.Dismiss();
    p_.statusBar.SetSimpleText(kIdleBanner);
    p_.tray.TellStopped();
}

void TaskRunner::Tick()
{
    const auto outcome = schedule_.Tick(p_.window.Sys().clock, [this] { return p_.choices.operation.Value(); });
    const auto show = [&] {
        if (outcome.remaining)
            p_.statusBar.SetSimpleText(*outcome.remaining);
        if (outcome.idle) {
            p_.choices.running.Set(RunMark::Stopped);
            p_.statusBar.SetSimpleText(kIdleBanner);
        }
        warning_.Update();
        Reschedule();
    };
    // The request leaves on the dot, before anything is redrawn; the window
    // catches up after it, a refused one included.
    if (outcome.fire) {
        try {
            Execute(*outcome.fire);
        } catch (...) {
            show();
            throw;
        }
    }
    show();
}

void TaskRunner::Reschedule(std::optional<bool> statusShown)
{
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
    if (plan.alarmAtUtc)
        alarm_.SetAt(*plan.alarmAtUtc, p_.window.Sys().clock);
    else
        alarm_.Cancel();
}

void TaskRunner::RefreshStatus()
{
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
    if (timing)
        schedule_.TimingFieldEdited(p_.fields.Timing(), p_.window.Sys().clock);
    else
        schedule_.CountdownFieldEdited(p_.fields.Countdown(), p_.window.Sys().clock);
    if (schedule_.IsRunning())
        Reschedule();
}

void TaskRunner::WindowChanged(std::optional<bool> shown)
{
    if (!schedule_.IsRunning())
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
