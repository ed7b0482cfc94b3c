#include "schedule/task_schedule.h"

#include <algorithm>
#include <cmath>

#include "schedule/remaining_text.h"

namespace morvane {

namespace {

// The beat of the idle return and of a target second with no operation
// selected yet: as often as the program has always looked.
constexpr double kQuickBeatMs = 50;
// While hidden the program still looks once a minute, so that a clock moved
// under it cannot leave it asleep past its task.
constexpr double kLongestSleepMs = 60000;
constexpr double kWarningSeconds = 60;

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
        SetTarget(TimingTarget(timing.date, timing.dateText, timing.hour, timing.minute), now);
        break;
    case ScheduleMode::Countdown:
        if (!IsComplete(countdown))
            return StartOutcome::Incomplete;
        // A unit with no selected entry computes nothing: the target stays as it was.
        if (const auto target = CountdownTarget(now, countdown.count, countdown.unit))
            SetTarget(*target, now);
        break;
    }
    running_ = true;
    slept_ = false;
    return StartOutcome::Armed;
}

void TaskSchedule::SetTarget(DateTime target, DateTime now)
{
    target_ = target;
    // A target whose second began before it was set never fires by catching up.
    const auto ms = MsToTargetSecond(now);
    pastWhenSet_ = ms && *ms < 0;
    warningDismissed_ = false;
    slept_ = false;
}

std::optional<std::int64_t> TaskSchedule::TargetSecondStartMs() const
{
    const auto target = WallClockMilliseconds(target_);
    if (!target)
        return std::nullopt;
    return *target - ((*target % 1000) + 1000) % 1000;
}

std::optional<double> TaskSchedule::MsToTargetSecond(DateTime now) const
{
    const auto secondStart = TargetSecondStartMs();
    const auto current = WallClockMilliseconds(now);
    if (!secondStart || !current)
        return std::nullopt;
    return static_cast<double>(*secondStart - *current);
}

void TaskSchedule::Stop()
{
    target_ = 0;
    running_ = false;
}

void TaskSchedule::TimingFieldEdited(const TimingFields& timing, DateTime now)
{
    if (IsComplete(timing) && running_)
        SetTarget(TimingTarget(timing.date, timing.dateText, timing.hour, timing.minute, false), now);
}

void TaskSchedule::CountdownFieldEdited(const CountdownFields& countdown, DateTime now)
{
    if (!IsComplete(countdown) || !running_)
        return;
    if (const auto target = CountdownTarget(now, countdown.count, countdown.unit))
        SetTarget(*target, now);
}

TickOutcome TaskSchedule::Tick(const Clock& clock,
                               const std::function<std::optional<PowerOperation>()>& selectedOperation)
{
    TickOutcome outcome;
    outcome.remaining = Remaining(clock);
    if (target_ == 0) {
        outcome.idle = true;
        running_ = false;
    }
    // A target outside the calendar has no second (an empty key) and is never
    // reached.
    if (target_ != 0) {
        const DateTime now = clock.Now();
        const auto ms = MsToTargetSecond(now);
        // Awake again before the target's second: a sleep before it does not
        // count against catching up on it.
        if (slept_ && ms && *ms > 0)
            slept_ = false;
        const std::wstring targetSecond = SecondKey(target_);
        bool due = !targetSecond.empty() && targetSecond == SecondKey(now);
        // The loop was held up through the target's second: still on time
        // enough within a few seconds, never later.
        if (!due && !pastWhenSet_ && !slept_)
            due = ms && *ms < 0 && *ms >= -kCatchUpSeconds * 1000;
        if (due) {
            if (const auto operation = selectedOperation()) {
                target_ = 0;
                outcome.fire = operation;
            }
        }
    }
    return outcome;
}

std::optional<std::wstring> TaskSchedule::Remaining(const Clock& clock) const
{
    if (target_ == 0)
        return std::nullopt;
    return RemainingText(target_, [&clock] { return clock.Now(); });
}

WakePlan TaskSchedule::PlanWake(DateTime now, const Watchers& watchers) const
{
    WakePlan plan;
    const auto toSecond = MsToTargetSecond(now);
    if (target_ == 0 || !toSecond) {
        // Emptied or out of reach: the next beat returns to idle or shows the text.
        plan.tickInMs = target_ == 0 ? kQuickBeatMs : (watchers.statusShown ? 1000 : kLongestSleepMs);
        return plan;
    }
    // Within the target's second, or catching up on it, with nothing selected
    // yet: a selection made now must still fire.
    if (*toSecond <= 0 && *toSecond > -(pastWhenSet_ || slept_ ? 1000 : kCatchUpSeconds * 1000)) {
        plan.tickInMs = kQuickBeatMs;
        return plan;
    }
    double next = kLongestSleepMs;
    if (*toSecond > 0) {
        next = std::min(next, *toSecond);
        // Aimed at the second's true start: the rounded clock reads the second
        // as begun up to half a millisecond before it.
        plan.alarmInMs = MillisecondsUntil(*TargetSecondStartMs(), now).value_or(*toSecond);
    }
    const bool warningDue = watchers.warningOn && WarningSecondsLeft(now).has_value();
    if (watchers.statusShown || warningDue) {
        // The texts count whole seconds of the span to the target: they turn
        // when the span crosses a whole second.
        const double span = std::round((target_ - now) * static_cast<double>(kMsPerDay));
        const double intoSecond = std::fmod(std::fabs(span), 1000.0);
        const double toTurn = span > 0 ? intoSecond + 1 : 1000 - intoSecond;
        next = std::min(next, toTurn);
    }
    if (warningDue && *toSecond > 0) {
        // The warning counts whole seconds to the start of the target's second,
        // which for a countdown need not turn with the status text.
        next = std::min(next, *toSecond - 1000 * (std::ceil(*toSecond / 1000) - 1));
    }
    if (watchers.warningOn && !warningDismissed_ && !pastWhenSet_) {
        const double toWarning = *toSecond - kWarningSeconds * 1000;
        if (toWarning > 0)
            next = std::min(next, toWarning);
    }
    plan.tickInMs = std::max(next, 1.0);
    return plan;
}

std::optional<int> TaskSchedule::WarningSecondsLeft(DateTime now) const
{
    if (!running_ || target_ == 0 || pastWhenSet_ || warningDismissed_)
        return std::nullopt;
    const auto ms = MsToTargetSecond(now);
    if (!ms || *ms > kWarningSeconds * 1000 || *ms <= -1000)
        return std::nullopt;
    return std::max(0, static_cast<int>(std::ceil(*ms / 1000)));
}

void TaskSchedule::Postpone(int minutes, DateTime now)
{
    if (target_ != 0)
        SetTarget(target_ + minutes / 1440.0, now);
}

}  // namespace morvane
