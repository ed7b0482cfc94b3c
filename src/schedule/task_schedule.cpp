#include "schedule/task_schedule.h"

#include <algorithm>
#include <cmath>

#include "schedule/remaining_text.h"

namespace morvane {

namespace {

// The beat of the idle return and of a target second with no operation
// selected yet: as often as the program has always looked.
constexpr double kQuickBeatMs = 50;
// While hidden the program still looks once a minute. The precise alarm is set
// for a moment of the clock, which the system moves with the clock, and a
// change of the clock it announces brings a fresh plan at once; this look only
// bounds how long a change it does not announce goes unseen. A task whose
// second such a change skips by more than the catch-up is missed all the same.
constexpr double kLongestSleepMs = 60000;
constexpr double kWarningSeconds = 60;

bool IsComplete(const TimingFields& timing) { return !timing.hour.empty() && !timing.minute.empty(); }
bool IsComplete(const CountdownFields& countdown) { return !countdown.count.empty() && !countdown.unitText.empty(); }

}  // namespace

StartOutcome TaskSchedule::Start(ScheduleMode mode, const TimingFields& timing, const CountdownFields& countdown,
                                 const Clock& clock)
{
    const DateTime now = clock.Now();
    switch (mode) {
    case ScheduleMode::None:
    case ScheduleMode::Event:  // no moment to aim at: the window waits for it
        return StartOutcome::Ignored;
    case ScheduleMode::Timing:
        if (!IsComplete(timing))
            return StartOutcome::Incomplete;
        SetTarget(TimingTarget(timing.date, timing.dateText, timing.hour, timing.minute), now, clock);
        break;
    case ScheduleMode::Countdown:
        if (!IsComplete(countdown))
            return StartOutcome::Incomplete;
        // A unit with no selected entry computes nothing: the target stays as it was.
        if (const auto target = CountdownTarget(now, countdown.count, countdown.unit))
            SetTarget(*target, now, clock);
        break;
    }
    running_ = true;
    slept_ = false;
    return StartOutcome::Armed;
}

void TaskSchedule::SetTarget(DateTime target, const Clock& clock) { SetTarget(target, clock.Now(), clock); }

void TaskSchedule::SetTarget(DateTime target, DateTime now, const Clock& clock)
{
    target_ = target;
    // Only a target before the moment it was set never fires by catching up:
    // a countdown of nothing is due at once, whatever second it falls in.
    const auto targetMs = WallClockMilliseconds(target);
    const auto nowMs = WallClockMilliseconds(now);
    pastWhenSet_ = targetMs && nowMs && *targetMs < *nowMs;
    secondPass_ = false;
    if (const auto start = TargetSecondStartMs()) {
        const auto moments = clock.ToUtc(*start);
        secondPass_ = moments && moments->first != moments->last &&
                      static_cast<double>(moments->first) + 1000 <= std::round(clock.NowUtc());
    }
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

std::optional<std::int64_t> TaskSchedule::TargetSecondStartUtc(const Clock& clock) const
{
    const auto start = TargetSecondStartMs();
    if (!start)
        return std::nullopt;
    const auto moments = clock.ToUtc(*start);
    if (!moments)
        return std::nullopt;
    return secondPass_ ? moments->last : moments->first;
}

std::optional<double> TaskSchedule::MsToTargetSecond(const Clock& clock) const
{
    const auto start = TargetSecondStartUtc(clock);
    const double now = std::round(clock.NowUtc());
    if (!start || !std::isfinite(now))
        return std::nullopt;
    return static_cast<double>(*start) - now;
}

void TaskSchedule::Stop()
{
    target_ = 0;
    running_ = false;
}

void TaskSchedule::TimingFieldEdited(const TimingFields& timing, const Clock& clock)
{
    if (IsComplete(timing) && running_)
        SetTarget(TimingTarget(timing.date, timing.dateText, timing.hour, timing.minute, false), clock);
}

void TaskSchedule::CountdownFieldEdited(const CountdownFields& countdown, const Clock& clock)
{
    if (!IsComplete(countdown) || !running_)
        return;
    const DateTime now = clock.Now();
    if (const auto target = CountdownTarget(now, countdown.count, countdown.unit))
        SetTarget(*target, now, clock);
}

SecondState TaskSchedule::StateOfSecond(const Clock& clock, bool wokenForIt) const
{
    // A target outside the calendar or the time-zone rules has no second and
    // is never reached.
    const auto ms = target_ == 0 ? std::nullopt : MsToTargetSecond(clock);
    if (!ms)
        return SecondState::None;
    if (*ms > 0)
        return SecondState::Ahead;
    // In the target's second; or the loop was held up through it: still on
    // time enough within a few seconds, never later. A second slept through is
    // caught up only when the computer woke for it.
    const bool due = *ms > -1000 || (!pastWhenSet_ && !slept_ && *ms >= -kCatchUpSeconds * 1000) || wokenForIt;
    return due ? SecondState::Due : SecondState::Missed;
}

TickOutcome TaskSchedule::Tick(const Clock& clock,
                               const std::function<std::optional<PowerOperation>()>& selectedOperation, bool wokenForIt)
{
    TickOutcome outcome;
    outcome.remaining = Remaining(clock);
    if (target_ == 0) {
        outcome.idle = true;
        running_ = false;
        return outcome;
    }
    const SecondState state = StateOfSecond(clock, wokenForIt);
    // Awake again before the target's second: a sleep before it does not
    // count against catching up on it.
    if (state == SecondState::Ahead)
        slept_ = false;
    if (state == SecondState::Due) {
        if (const auto operation = selectedOperation()) {
            target_ = 0;
            outcome.fire = operation;
        }
    }
    outcome.missed = state == SecondState::Missed;
    return outcome;
}

std::optional<std::wstring> TaskSchedule::Remaining(const Clock& clock) const
{
    if (target_ == 0)
        return std::nullopt;
    return RemainingText(
        target_, [&clock] { return clock.Now(); }, *texts_);
}

WakePlan TaskSchedule::PlanWake(const Clock& clock, const Watchers& watchers) const
{
    WakePlan plan;
    const auto toSecond = MsToTargetSecond(clock);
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
        next = watchers.sleepsToAlarm ? *toSecond : std::min(next, *toSecond);
        // Aimed at the second's true start: the rounded clock reads the second
        // as begun up to half a millisecond before it.
        plan.alarmAtUtc = static_cast<double>(*TargetSecondStartUtc(clock));
    }
    const bool warningDue = watchers.warningOn && WarningSecondsLeft(clock).has_value();
    if (watchers.statusShown || warningDue) {
        // The texts count whole seconds of the span to the target: they turn
        // when the span crosses a whole second.
        const DateTime now = clock.Now();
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

std::optional<int> TaskSchedule::WarningSecondsLeft(const Clock& clock) const
{
    if (!running_ || target_ == 0 || pastWhenSet_ || warningDismissed_)
        return std::nullopt;
    const auto ms = MsToTargetSecond(clock);
    if (!ms || *ms > kWarningSeconds * 1000 || *ms <= -1000)
        return std::nullopt;
    return std::max(0, static_cast<int>(std::ceil(*ms / 1000)));
}

void TaskSchedule::Postpone(int minutes, const Clock& clock)
{
    if (target_ != 0)
        SetTarget(target_ + minutes / 1440.0, clock);
}

}  // namespace morvane
