// The task as the window shows it: Start and Stop, the tick and when it wakes,
// the fields that feed the task rules, the range test when a field is left, and
// the operations a task or a one-key command carries out.

#include <cmath>

#include "app/main_window.h"
#include "app/operation_texts.h"
#include "win32/application.h"
#include "common/app_error.h"
#include "common/int_text.h"
#include "power/executor.h"

namespace {

constexpr wchar_t kIncompleteTime[] = L"Time is not complete, please complete integrity!";

}  // namespace

morvane::TimingFields MainWindow::TimingFields() const
{
    const MainControls& c = controls_;
    return {c.datePicker->Date(), c.datePicker->DateText(), c.hourBox->Text(), c.minuteBox->Text()};
}

morvane::CountdownFields MainWindow::CountdownFields() const
{
    const MainControls& c = controls_;
    return {c.countBox->Text(), c.unitBox->Text(), morvane::CountdownUnitAt(c.unitBox->ItemIndex())};
}

void MainWindow::ShowTimingTarget(morvane::DateTime target)
{
    const morvane::CivilTime time = morvane::DecodeTime(target);
    controls_.datePicker->SetDate(morvane::DecodeDate(target));
    controls_.hourBox->SetText(std::to_wstring(time.hour));
    controls_.minuteBox->SetText(std::to_wstring(time.minute));
}

void MainWindow::Start()
{
    const auto outcome = schedule_.Start(choices_.SelectedMode(), TimingFields(), CountdownFields(), Sys().clock);
    switch (outcome) {
    case morvane::StartOutcome::Ignored:
        break;
    case morvane::StartOutcome::Incomplete:
        choices_.running.Set(std::nullopt);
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
    choices_.running.Set(RunMark::Started);
    tray_->TellStarted();
}

void MainWindow::Stop()
{
    schedule_.Stop();
    choices_.running.Set(RunMark::Stopped);
    Reschedule();  // no task: no tick, no alarm
    warning_.Dismiss();
    controls_.statusBar->SetSimpleText(kIdleBanner);
    tray_->TellStopped();
}

void MainWindow::Tick()
{
    const auto outcome = schedule_.Tick(Sys().clock, [this] { return choices_.operation.Value(); });
    const auto show = [&] {
        if (outcome.remaining)
            controls_.statusBar->SetSimpleText(*outcome.remaining);
        if (outcome.idle) {
            choices_.running.Set(RunMark::Stopped);
            controls_.statusBar->SetSimpleText(kIdleBanner);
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

void MainWindow::Reschedule(std::optional<bool> statusShown)
{
    if (!schedule_.IsRunning()) {
        tickTimer_->SetEnabled(false);
        alarm_.Cancel();
        return;
    }
    const bool shown = statusShown.value_or(IsShowing()) && !::IsIconic(Handle());
    const morvane::Watchers watchers{shown, choices_.warnBeforeFiring.IsOn()};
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
        controls_.statusBar->SetSimpleText(*remaining);
}

void MainWindow::Execute(morvane::PowerOperation operation) { ExecutePowerOperation(Sys(), operation, Handle()); }

// The selection, the mode and an armed task are left alone.
void MainWindow::OneKey(morvane::PowerOperation operation)
{
    if (choices_.operationHints.IsOn()) {
        const int answer = Sys().dialogs.ShowMessageBox(ui::App().ModalOwner(), TextsOf(operation).question, L"Confirm",
                                                        MB_YESNO | MB_DEFBUTTON1 | MB_TASKMODAL);
        if (answer != IDYES)
            return;
    }
    Execute(operation);
}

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
