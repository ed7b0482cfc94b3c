#pragma once
// The rules of the one task: arming it from the fields (Start), disarming it
// (Stop), moving it when a field changes while it runs, and what each tick shows
// and fires. The window shows what these rules answer; the operation is handed
// in only at the moment of firing, so a change made while the task runs counts.

#include <functional>
#include <optional>
#include <string>

#include "common/clock.h"
#include "common/date_time.h"
#include "i18n/text_catalogue.h"
#include "power/power_operation.h"
#include "schedule/schedule_mode.h"
#include "schedule/target_rules.h"

namespace morvane {

// What Start reads from the timing fields.
struct TimingFields {
    CivilDate date;
    // The date as the picker shows it, for the error text.
    std::wstring dateText;
    std::wstring hour;
    std::wstring minute;
};

// What Start reads from the countdown fields.
struct CountdownFields {
    std::wstring count;
    std::wstring unitText;
    // The selected entry of the unit list, if any.
    std::optional<CountdownUnit> unit;
};

enum class StartOutcome {
    Ignored,     // no mode selected: nothing happens at all
    Incomplete,  // a field of the selected mode is empty: the user is told
    Armed,       // the task runs (its target may be unchanged when no unit is selected)
};

struct TickOutcome {
    // The time left, while the task has a target.
    std::optional<std::wstring> remaining;
    // The task has fired or never had a target: back to idle.
    bool idle = false;
    // The operation to carry out now.
    std::optional<PowerOperation> fire;
    // The target's second went by without firing, and no later tick will fire
    // it: slept through, the clock moved past it, or nothing was selected.
    bool missed = false;
};

// Where the clock stands to the target's second.
enum class SecondState {
    None,    // no target, or one outside the calendar or the time-zone rules
    Ahead,   // not begun
    Due,     // begun, and still to be fired: in it, or catching up on it
    Missed,  // gone by, never to be fired
};

// When the window must look at the task again. A tick is due only when what it
// shows changes or when the task may fire; between those the program sleeps.
struct WakePlan {
    // Milliseconds to the next tick.
    double tickInMs = 0;
    // The start of the target's second on the UTC time line, while that is
    // ahead: the moment a precise alarm should wake the program to fire on the
    // dot. An alarm set for that moment moves with the clock when the clock
    // is set forward or back.
    std::optional<double> alarmAtUtc;
};

// What the window shows while the task runs, for the wake plan.
struct Watchers {
    bool statusShown = false;  // the window with its status bar is on screen
    bool warningOn = false;    // "Warn Before Firing" is on
    // Nothing shows the time left, and the alarm follows the clock: between
    // the moments that matter the program sleeps until then, with no look
    // once a minute for a clock set without notice.
    bool sleepsToAlarm = false;
};

class TaskSchedule {
public:
    // The status text is said in the texts' language, whichever is on show when it is asked for.
    explicit TaskSchedule(const TextCatalogue& texts = EnglishTexts()) : texts_(&texts) {}

    // The moment the task fires; exactly 0 when it has none.
    DateTime Target() const { return target_; }
    // Whether the tick runs: from a successful Start until Stop or the idle return.
    bool IsRunning() const { return running_; }

    // Throws AppError with the user's text when a field does not convert; then
    // nothing changes.
    StartOutcome Start(ScheduleMode mode, const TimingFields& timing, const CountdownFields& countdown,
                       const Clock& clock);
    void Stop();

    // While the task runs, an edit of a complete set of fields moves the target:
    // a countdown counts from the moment of the edit.
    void TimingFieldEdited(const TimingFields& timing, const Clock& clock);
    void CountdownFieldEdited(const CountdownFields& countdown, const Clock& clock);

    // One beat of the tick. It fires in the very second of the target when an
    // operation is selected then. A tick held up past that second still fires
    // when it comes at most kCatchUpSeconds after the second began, unless the
    // target was already past when it was set or the computer slept since.
    // The second is the first the local clock reads after the target was set:
    // in an hour that repeats as the clocks go back it comes once, and one the
    // clocks skip going forward begins as they jump past it.
    // wokenForIt: the computer slept through the second and was woken for it
    // by the task's own alarm, shortly after it began (see DecideOnResume):
    // the second fires now however late, as long as it has begun.
    TickOutcome Tick(const Clock& clock, const std::function<std::optional<PowerOperation>()>& selectedOperation,
                     bool wokenForIt = false);
    SecondState StateOfSecond(const Clock& clock, bool wokenForIt = false) const;

    // The time left as the status bar shows it, while the task has a target.
    std::optional<std::wstring> Remaining(const Clock& clock) const;

    // When to tick next, and when to wake precisely; meaningful while running.
    WakePlan PlanWake(const Clock& clock, const Watchers& watchers) const;

    // The whole seconds left for the warning before firing, while it is due:
    // from a minute before the target's second until that second ends, unless
    // the user closed it for this target or the target was past when set.
    std::optional<int> WarningSecondsLeft(const Clock& clock) const;
    // The user closed the warning: the task fires at its time without it.
    void DismissWarning() { warningDismissed_ = true; }
    // Moves the target on by whole minutes, as the warning's "Postpone" does.
    void Postpone(int minutes, const Clock& clock);

    // The computer is going to sleep: a second it sleeps through is not caught
    // up. A tick before the target's second, or a new target, forgets it.
    void NoteSleep() { slept_ = true; }
    // The computer slept since the target was set, and no tick before its
    // second has seen it awake again.
    bool Slept() const { return slept_; }
    // Where the target's second starts on the UTC time line; nullopt without
    // a target or for one outside the calendar or the time-zone rules.
    std::optional<std::int64_t> TargetSecondStartUtc(const Clock& clock) const;

    // Arms the task for a target the program sets, as when an awaited event
    // has happened: the operation follows at once or after the warning.
    void ArmAt(DateTime target, const Clock& clock)
    {
        SetTarget(target, clock);
        running_ = true;
    }
    // The same for a target known since the clock read since, earlier: a
    // second that began after that is due within the catch-up, as one set
    // before it began.
    void ArmAt(DateTime target, DateTime since, const Clock& clock)
    {
        SetTarget(target, since, clock);
        running_ = true;
    }
    // Sets a new target as the task's own, as Start and the field edits do.
    void SetTarget(DateTime target, const Clock& clock);
    // Moves the target as it stands, running or not, with none of SetTarget's
    // bookkeeping: whether it was past when set, a closed warning, a noted sleep.
    void MoveTargetOnly(DateTime target) { target_ = target; }
    // The target's second was carried out: it is gone, as after a firing tick,
    // and the next tick returns to idle unless something arms a new one.
    void MarkFired() { target_ = 0; }

    static constexpr double kCatchUpSeconds = 5;

private:
    // The target as set when the clock read now.
    void SetTarget(DateTime target, DateTime now, const Clock& clock);
    // The wall-clock millisecond at which the target's second starts.
    std::optional<std::int64_t> TargetSecondStartMs() const;
    // Milliseconds from now, rounded, to the start of the target's second
    // (negative once it began).
    std::optional<double> MsToTargetSecond(const Clock& clock) const;

    const TextCatalogue* texts_;
    DateTime target_ = 0;
    bool running_ = false;
    bool pastWhenSet_ = false;
    // The target's local time comes twice, and its first second had ended
    // when it was set: the second time counts.
    bool secondPass_ = false;
    bool slept_ = false;
    bool warningDismissed_ = false;
};

}  // namespace morvane
