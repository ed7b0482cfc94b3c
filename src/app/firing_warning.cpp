// The warning before firing and what its buttons do to the task.

#include "app/firing_warning.h"

#include "app/operation_texts.h"

namespace {

constexpr int kPostponeMinutes = 10;
constexpr wchar_t kNoOperationNotice[] = L"No operation is selected: choose one first";

}  // namespace

FiringWarning::FiringWarning(ui::Form& owner, morvane::TaskSchedule& schedule, const TaskChoices& choices,
                             const Preferences& preferences, TaskSteps steps)
    : owner_(owner), schedule_(schedule), choices_(choices), preferences_(preferences), steps_(std::move(steps))
{
}

// Made the first time it is needed, in the language the windows show by then:
// most runs never warn, and each window made at start delays the first showing.
WarningWindow& FiringWarning::Window()
{
    if (window_)
        return *window_;
    window_ = std::make_unique<WarningWindow>(owner_.App(), owner_.Sys(), owner_.Handle());
    window_->onPostpone = [this] { owner_.Guarded([this] { Postpone(); }); };
    window_->onCancel = [this] { owner_.Guarded([this] { steps_.stop(); }); };
    window_->onDoItNow = [this] { owner_.Guarded([this] { FireNow(); }); };
    window_->onClosed = [this] {
        schedule_.DismissWarning();
        steps_.reschedule();
    };
    preferences_.TranslateLateWindow(*window_, false);
    return *window_;
}

void FiringWarning::Update()
{
    const auto seconds = choices_.warnBeforeFiring.IsOn() ? schedule_.WarningSecondsLeft(owner_.Sys().clock)
                                                          : std::optional<int>();
    if (seconds) {
        const auto& operation = choices_.operation.Value();
        WarningWindow& warning = Window();
        if (operation)
            warning.SetNotice(L"");  // the reason it gave is gone
        warning.ShowCountdown(NameOf(operation), *seconds);
    } else if (window_ && window_->IsShowing())
        window_->Dismiss();
}

void FiringWarning::Dismiss()
{
    if (window_)
        window_->Dismiss();
}

// The target and, for a timing task, its fields move on together.
void FiringWarning::Postpone()
{
    const bool timing = choices_.SelectedMode() == morvane::ScheduleMode::Timing;
    schedule_.Postpone(kPostponeMinutes, owner_.Sys().clock);
    const morvane::DateTime target = schedule_.Target();
    if (timing && target != 0 && morvane::IsWithinCalendar(target))
        steps_.showTimingTarget(target);
    steps_.refreshStatus();
    Update();
    steps_.reschedule();
}

void FiringWarning::FireNow()
{
    // A task that fired already (a click queued behind the firing tick) is not
    // carried out a second time.
    if (!schedule_.IsRunning() || schedule_.Target() == 0)
        return;
    const auto operation = choices_.operation.Value();
    if (!operation) {
        Window().SetNotice(kNoOperationNotice);
        return;
    }
    // Gone as at a firing tick: the next tick returns to idle.
    schedule_.MoveTargetOnly(0);
    steps_.reschedule();
    steps_.execute(*operation);
}
