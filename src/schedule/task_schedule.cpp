#include "schedule/task_schedule.h"

#include "schedule/remaining_text.h"

namespace morvane {

namespace {

bool IsComplete(const TimingFields& timing) { return !timing.hour.empty() && !timing.minute.empty(); }
bool IsComplete(const CountdownFields& countdown) { return !countdown.count.empty() && !countdown.unitText.empty(); }

}  // namespace

StartOutcome TaskSchedule::Start(ScheduleMode mode, const TimingFields& timing, const CountdownFields& countdown,
                                 DateTime now)
{
    switch (mode) {
    case ScheduleMode::None:
        return StartOutcome::Ignored;
    case ScheduleMode::Timing:
        if (!IsComplete(timing))
            return StartOutcome::Incomplete;
        target_ = TimingTarget(timing.date, timing.dateText, timing.hour, timing.minute);
        break;
    case ScheduleMode::Countdown:
        if (!IsComplete(countdown))
            return StartOutcome::Incomplete;
        // A unit with no selected entry computes nothing: the target stays as it was.
        if (const auto target = CountdownTarget(now, countdown.count, countdown.unit))
            target_ = *target;
        break;
    }
    running_ = true;
    return StartOutcome::Armed;
}

void TaskSchedule::Stop()
{
    target_ = 0;
    running_ = false;
}

void TaskSchedule::TimingFieldEdited(const TimingFields& timing)
{
    if (IsComplete(timing) && running_)
        target_ = TimingTarget(timing.date, timing.dateText, timing.hour, timing.minute, false);
}

void TaskSchedule::CountdownFieldEdited(const CountdownFields& countdown, DateTime now)
{
    if (!IsComplete(countdown) || !running_)
        return;
    if (const auto target = CountdownTarget(now, countdown.count, countdown.unit))
        target_ = *target;
}

TickOutcome TaskSchedule::Tick(const Clock& clock,
                               const std::function<std::optional<PowerOperation>()>& selectedOperation)
{
    TickOutcome outcome;
    if (target_ != 0)
        outcome.remaining = RemainingText(target_, [&clock] { return clock.Now(); });
    if (target_ == 0) {
        outcome.idle = true;
        running_ = false;
    }
    // A second that no tick saw is missed for good. A target outside the
    // calendar has no second (an empty key) and is never reached.
    const std::wstring targetSecond = target_ != 0 ? SecondKey(target_) : std::wstring();
    if (!targetSecond.empty() && targetSecond == SecondKey(clock.Now())) {
        if (const auto operation = selectedOperation()) {
            target_ = 0;
            outcome.fire = operation;
        }
    }
    return outcome;
}

}  // namespace morvane
