// The task as the window shows it: Start and Stop, the tick and when it wakes,
// the fields that feed the task rules, the range test when a field is left, and
// the warning before firing.

#include <cmath>

#include "app/main_window.h"
#include "app/operation_texts.h"
#include "common/app_error.h"
#include "common/int_text.h"
#include "power/executor.h"

namespace {

constexpr wchar_t kIncompleteTime[] = L"Time is not complete, please complete integrity!";
constexpr int kPostponeMinutes = 10;
constexpr wchar_t kNoOperationNotice[] = L"No operation is selected: choose one first";

}  // namespace

morvane::ScheduleMode MainWindow::SelectedMode() const
{
    if (timingRadio_->IsChecked())
        return morvane::ScheduleMode::Timing;
    if (countdownRadio_->IsChecked())
        return morvane::ScheduleMode::Countdown;
    return morvane::ScheduleMode::None;
}

morvane::TimingFields MainWindow::TimingFields() const
{
    return {datePicker_->Date(), datePicker_->DateText(), hourBox_->Text(), minuteBox_->Text()};
}

morvane::CountdownFields MainWindow::CountdownFields() const
{
    return {countBox_->Text(), unitBox_->Text(), morvane::CountdownUnitAt(unitBox_->ItemIndex())};
}

void MainWindow::Start()
{
    const auto outcome = schedule_.Start(SelectedMode(), TimingFields(), CountdownFields(), Sys().clock);
    switch (outcome) {
    case morvane::StartOutcome::Ignored:
        break;
    case morvane::StartOutcome::Incomplete:
        startItem_->SetIsChecked(false);
        stopItem_->SetIsChecked(false);
        ShowMessage(kIncompleteTime);
        break;
    case morvane::StartOutcome::Armed:
        ShowArmed();
        break;
    }
}

void MainWindow::ShowArmed()
{
    // Restarting the timer gives the first tick one full period after Start;
    // from then on the task says when it needs the next.
    alarm_.Cancel();
    tickTimer_->Schedule(50);
    startItem_->SetIsChecked(true);
    stopItem_->SetIsChecked(false);
    ShowTrayBalloon(1000, L"Morvane - Task Begin\uFF1A", L"Morvane has begun to implement regular shutdown tasks!");
    trayIcon_->SetHint(L"Morvane(Start)");
}

void MainWindow::Stop()
{
    schedule_.Stop();
    startItem_->SetIsChecked(false);
    stopItem_->SetIsChecked(true);
    Reschedule();  // no task: no tick, no alarm
    if (warning_)
        warning_->Dismiss();
    statusBar_->SetSimpleText(kIdleBanner);
    ShowTrayBalloon(1000, L"Morvane - Task Stop\uFF1A",
                    L"Morvane has stopped the implementation of all tasks shutdown!");
    trayIcon_->SetHint(L"Morvane(Stop)");
}

void MainWindow::Tick()
{
    const auto outcome = schedule_.Tick(Sys().clock, [this] { return SelectedOperation(); });
    const auto show = [&] {
        if (outcome.remaining)
            statusBar_->SetSimpleText(*outcome.remaining);
        if (outcome.idle) {
            startItem_->SetIsChecked(false);
            stopItem_->SetIsChecked(true);
            statusBar_->SetSimpleText(kIdleBanner);
        }
        UpdateWarning();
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

void MainWindow::Reschedule(std::optional<bool> statusShown)
{
    if (!schedule_.IsRunning()) {
        tickTimer_->SetEnabled(false);
        alarm_.Cancel();
        return;
    }
    const bool shown = statusShown.value_or(IsShowing()) && !::IsIconic(Handle());
    const morvane::Watchers watchers{shown, warnBeforeFiring_->IsOn()};
    const morvane::WakePlan plan = schedule_.PlanWake(Sys().clock, watchers);
    // A window timer comes no earlier than asked: one millisecond more lands
    // the tick after the moment, not just before it.
    tickTimer_->Schedule(static_cast<UINT>(std::ceil(plan.tickInMs)) + 1);
    if (plan.alarmAtUtc)
        alarm_.SetAt(*plan.alarmAtUtc, Sys().clock);
    else
        alarm_.Cancel();
}

void MainWindow::RefreshStatus()
{
    if (!schedule_.IsRunning())
        return;
    if (const auto remaining = schedule_.Remaining(Sys().clock))
        statusBar_->SetSimpleText(*remaining);
}

// Made the first time it is needed, in the language the windows show by then:
// most runs never warn, and each window made at start delays the first showing.
WarningWindow& MainWindow::Warning()
{
    if (warning_)
        return *warning_;
    warning_ = std::make_unique<WarningWindow>(App(), Sys(), Handle());
    warning_->onPostpone = [this] { Guarded([this] { PostponeTask(); }); };
    warning_->onCancel = [this] { Guarded([this] { Stop(); }); };
    warning_->onDoItNow = [this] { Guarded([this] { FireNow(); }); };
    warning_->onClosed = [this] {
        schedule_.DismissWarning();
        Reschedule();
    };
    if (!appliedLanguage_.empty())
        Translate(appliedLanguage_, {warning_.get()});
    return *warning_;
}

void MainWindow::UpdateWarning()
{
    const auto seconds = warnBeforeFiring_->IsOn() ? schedule_.WarningSecondsLeft(Sys().clock) : std::optional<int>();
    if (seconds) {
        const auto operation = SelectedOperation();
        WarningWindow& warning = Warning();
        if (operation)
            warning.SetNotice(L"");  // the reason it gave is gone
        warning.ShowCountdown(NameOf(operation), *seconds);
    } else if (warning_ && warning_->IsShowing())
        warning_->Dismiss();
}

// The target and, for a timing task, its fields move on together.
void MainWindow::PostponeTask()
{
    const bool timing = SelectedMode() == morvane::ScheduleMode::Timing;
    schedule_.Postpone(kPostponeMinutes, Sys().clock);
    const morvane::DateTime target = schedule_.Target();
    if (timing && target != 0 && morvane::IsWithinCalendar(target)) {
        const morvane::CivilTime time = morvane::DecodeTime(target);
        datePicker_->SetDate(morvane::DecodeDate(target));
        hourBox_->SetText(std::to_wstring(time.hour));
        minuteBox_->SetText(std::to_wstring(time.minute));
    }
    RefreshStatus();
    UpdateWarning();
    Reschedule();
}

void MainWindow::FireNow()
{
    // A task that fired already (a click queued behind the firing tick) is not
    // carried out a second time.
    if (!schedule_.IsRunning() || schedule_.Target() == 0)
        return;
    const auto operation = SelectedOperation();
    if (!operation) {
        Warning().SetNotice(kNoOperationNotice);
        return;
    }
    // Gone as at a firing tick: the next tick returns to idle.
    schedule_.MoveTargetOnly(0);
    Reschedule();
    Execute(*operation);
}

void MainWindow::Execute(morvane::PowerOperation operation) { ExecutePowerOperation(Sys(), operation, Handle()); }

// While a task runs, an edit replaces its target.
void MainWindow::TimingFieldEdited()
{
    schedule_.TimingFieldEdited(TimingFields(), Sys().clock);
    if (schedule_.IsRunning())
        Reschedule();
}

void MainWindow::CountdownFieldEdited()
{
    schedule_.CountdownFieldEdited(CountdownFields(), Sys().clock);
    if (schedule_.IsRunning())
        Reschedule();
}

void MainWindow::RangeTestOnExit(ui::ComboBox& field, int highest)
{
    const std::wstring text = field.Text();
    if (text.empty())
        return;  // Start reports an empty field
    const auto value = morvane::ParseInt32(text);
    if (!value)
        throw morvane::AppError(L"'" + text + L"' is not a valid integer value");
    if (*value < 0 || *value > highest) {
        ShowMessage(L"Please fill in the correct time!");
        field.SetText(L"");
        field.SetFocus();
    }
}
