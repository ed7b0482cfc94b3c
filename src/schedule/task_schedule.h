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
};

class TaskSchedule {
public:
    // The moment the task fires; exactly 0 when it has none.
    DateTime Target() const { return target_; }
    // Whether the tick runs: from a successful Start until Stop or the idle return.
    bool IsRunning() const { return running_; }

    // Throws AppError with the user's text when a field does not convert; then
    // nothing changes.
    StartOutcome Start(ScheduleMode mode, const TimingFields& timing, const CountdownFields& countdown,
                       DateTime now);
    void Stop();

    // While the task runs, an edit of a complete set of fields moves the target:
    // a countdown counts from the moment of the edit.
    void TimingFieldEdited(const TimingFields& timing);
    void CountdownFieldEdited(const CountdownFields& countdown, DateTime now);

    // One beat of the tick. It fires only in the very second of the target, and
    // only when an operation is selected then.
    TickOutcome Tick(const Clock& clock, const std::function<std::optional<PowerOperation>()>& selectedOperation);

    // Moves the target as it stands, running or not.
    void SetTarget(DateTime target) { target_ = target; }

private:
    DateTime target_ = 0;
    bool running_ = false;
};

}  // namespace morvane
