// The task as the window shows it: Start and Stop, the tick, the fields that
// feed the task rules, and the range test when a field is left.

#include "app/main_window.h"
#include "common/app_error.h"
#include "common/int_text.h"
#include "power/executor.h"

namespace {
constexpr wchar_t kIncompleteTime[] = L"Time is not complete, please complete integrity!";
}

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
    const auto outcome = schedule_.Start(SelectedMode(), TimingFields(), CountdownFields(), Sys().clock.Now());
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
    // Restarting the timer gives the first tick one full period after Start.
    tickTimer_->SetEnabled(false);
    tickTimer_->SetEnabled(true);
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
    tickTimer_->SetEnabled(false);
    statusBar_->SetSimpleText(kIdleBanner);
    ShowTrayBalloon(1000, L"Morvane - Task Stop\uFF1A", L"Morvane has stopped the implementation of all tasks shutdown!");
    trayIcon_->SetHint(L"Morvane(Stop)");
}

void MainWindow::Tick()
{
    const auto outcome = schedule_.Tick(Sys().clock, [this] { return SelectedOperation(); });
    if (outcome.remaining)
        statusBar_->SetSimpleText(*outcome.remaining);
    if (outcome.idle) {
        startItem_->SetIsChecked(false);
        stopItem_->SetIsChecked(true);
        statusBar_->SetSimpleText(kIdleBanner);
        tickTimer_->SetEnabled(false);
    }
    if (outcome.fire)
        Execute(*outcome.fire);
}

void MainWindow::Execute(morvane::PowerOperation operation)
{
    ExecutePowerOperation(Sys().power, operation, Handle());
}

// While a task runs, an edit replaces its target.
void MainWindow::TimingFieldEdited() { schedule_.TimingFieldEdited(TimingFields()); }

void MainWindow::CountdownFieldEdited() { schedule_.CountdownFieldEdited(CountdownFields(), Sys().clock.Now()); }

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
