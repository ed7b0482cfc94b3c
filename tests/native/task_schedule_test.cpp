/*
 * These tests drive TaskSchedule with clocks that the tests set by hand, so each moment, down to
 * the millisecond, is chosen and no test waits. A task is armed through Start, the field edits,
 * SetTarget or MoveTargetOnly, then asked through Tick, PlanWake and WarningSecondsLeft what it
 * shows, when it next needs a look and whether it fires. Two moments decide most results: the
 * start of the whole second that holds the target, and the moment the target was set. The first
 * half checks single calls against tables of rows. RunLoop then joins Tick and PlanWake into a
 * simulated window loop, and the last tests cover the warning, late ticks and postponing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "common/app_error.h"
#include "common/clock.h"
#include "common/date_time.h"
#include "schedule/remaining_text.h"
#include "schedule/task_schedule.h"
#include "zoned_clock.h"

namespace morvane {
namespace {

// The moment is a plain public member, so a test can build the clock for a single call or keep one
// and move it between ticks. Time stands still unless a test changes it.
struct FakeClock : Clock {
    explicit FakeClock(DateTime at = 0) : now(at) {}
    DateTime now;
    DateTime Now() const override { return now; }
};

// Targets built by arithmetic may sit a hair off the encoded moment; a target of
// "none" must be exactly 0, because the tick tests for exactly that.
void ExpectTarget(DateTime actual, DateTime expected)
{
    // The zero case compares exactly, because a tolerance would let a tiny leftover pass for "no
    // target". Otherwise the tolerance is half a millisecond written as a fraction of a day, so a
    // target that is one whole millisecond off still fails.
    if (expected == 0)
        EXPECT_EQ(actual, 0.0);
    else
        EXPECT_NEAR(actual, expected, 0.5 / 86400000);
}

// The 31st of January in a leap year makes adding one month land on a day that does not exist. The
// rows below expect 29 February from here and 28 February from the same day in 2023.
const DateTime kNow = At(2024, 1, 31, 10);
const DateTime kArmed = At(2024, 3, 11, 8);  // the target of a task already running
// The date is held as numbers, which give the target, and as text, which the error messages quote.
// Other rows pass "x" as the text and the target still follows from the numbers.
const TimingFields kAt0705{{2024, 3, 10}, L"10/03/2024", L"7", L"05"};
// The unit is also held twice, as text and as an optional value. Empty text makes a start
// incomplete even with a value present, while text without a value still arms the task but
// computes no new target.
const CountdownFields k90Seconds{L"90", L"Second", CountdownUnit::Second};

TEST(TaskScheduleStartTest, OutcomeTargetAndRunningState)
{
    // Each row names only what differs from these defaults: good fields for both modes, an idle
    // task and the clock at kNow. Changing a default therefore changes the meaning of each row
    // that leaves that field out.
    const struct {
        const char* name;
        ScheduleMode mode;
        TimingFields timing = kAt0705;
        CountdownFields countdown = k90Seconds;
        // Rows marked armed begin with a running task whose target is kArmed. They show what a
        // start that is ignored, incomplete or failing leaves behind, which an idle task with
        // target 0 could not show.
        bool armedBefore = false;
        DateTime now = kNow;
        StartOutcome outcome = StartOutcome::Armed;
        // A start that is refused or throws must keep the earlier target, so those armed rows
        // repeat kArmed here. Only a start that computes a new moment replaces it: "90 s replaces"
        // goes from kArmed to 10:01:30 on 31 January.
        DateTime targetAfter = 0;
        // Running and having a target are separate states. In "no unit" the start reports Armed
        // and the task runs, yet its target stays 0; the next tick is what returns such a task to
        // idle.
        bool runningAfter = true;
        // Null means that the start must return normally. A text means that it must throw an
        // AppError with exactly this message.
        const wchar_t* error = nullptr;
    } cases[] = {
        {.name = "no mode", .mode = ScheduleMode::None, .outcome = StartOutcome::Ignored, .runningAfter = false},
        {.name = "no mode, armed",
         .mode = ScheduleMode::None,
         .armedBefore = true,
         .outcome = StartOutcome::Ignored,
         .targetAfter = kArmed},
        {.name = "no hour, armed",
         .mode = ScheduleMode::Timing,
         .timing = {{2024, 3, 10}, L"x", L"", L"5"},
         .armedBefore = true,
         .outcome = StartOutcome::Incomplete,
         .targetAfter = kArmed},
        {.name = "no minute",
         .mode = ScheduleMode::Timing,
         .timing = {{2024, 3, 10}, L"x", L"7", L""},
         .outcome = StartOutcome::Incomplete,
         .runningAfter = false},
        // The fields of the other mode are not read, however bad.
        {.name = "7:05",
         .mode = ScheduleMode::Timing,
         .countdown = {L"abc", L"Second", std::nullopt},
         .targetAfter = At(2024, 3, 10, 7, 5)},
        {.name = "7:05 replaces",
         .mode = ScheduleMode::Timing,
         .armedBefore = true,
         .targetAfter = At(2024, 3, 10, 7, 5)},
        {.name = "hour 24",
         .mode = ScheduleMode::Timing,
         .timing = {{2024, 3, 10}, L"10/03/2024", L"24", L"5"},
         .runningAfter = false,
         .error = L"'10/03/2024 24:5:0' is not a valid date and time"},
        {.name = "hour 24, armed",
         .mode = ScheduleMode::Timing,
         .timing = {{2024, 3, 10}, L"3.10.24", L"24", L"5"},
         .armedBefore = true,
         .targetAfter = kArmed,
         .error = L"'3.10.24 24:5:0' is not a valid date and time"},
        {.name = "no count",
         .mode = ScheduleMode::Countdown,
         .countdown = {L"", L"Second", CountdownUnit::Second},
         .outcome = StartOutcome::Incomplete,
         .runningAfter = false},
        {.name = "no unit text, armed",
         .mode = ScheduleMode::Countdown,
         .timing = {{2024, 3, 10}, L"x", L"24", L"99"},
         .countdown = {L"90", L"", CountdownUnit::Second},
         .armedBefore = true,
         .outcome = StartOutcome::Incomplete,
         .targetAfter = kArmed},
        {.name = "90 s replaces",
         .mode = ScheduleMode::Countdown,
         .armedBefore = true,
         .targetAfter = At(2024, 1, 31, 10, 1, 30)},
        {.name = "no unit", .mode = ScheduleMode::Countdown, .countdown = {L"90", L"Second", std::nullopt}},
        {.name = "no unit, armed",
         .mode = ScheduleMode::Countdown,
         .countdown = {L"90", L"Second", std::nullopt},
         .armedBefore = true,
         .targetAfter = kArmed},
        {.name = "bad count, armed",
         .mode = ScheduleMode::Countdown,
         .countdown = {L"abc", L"Second", std::nullopt},
         .armedBefore = true,
         .targetAfter = kArmed,
         .error = L"'abc' is not a valid integer value"},
        {.name = "1 month, leap",
         .mode = ScheduleMode::Countdown,
         .countdown = {L"1", L"Month", CountdownUnit::Month},
         .targetAfter = At(2024, 2, 29, 10)},
        {.name = "1 month",
         .mode = ScheduleMode::Countdown,
         .countdown = {L"1", L"Month", CountdownUnit::Month},
         .now = At(2023, 1, 31, 10),
         .targetAfter = At(2023, 2, 28, 10)},
        {.name = "far years, armed",
         .mode = ScheduleMode::Countdown,
         .countdown = {L"2147483647", L"Year", CountdownUnit::Year},
         .armedBefore = true,
         .targetAfter = kArmed,
         .error = L"Invalid argument to date encode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskSchedule task;
        if (c.armedBefore) {
            // A countdown of zero seconds from a clock that reads kArmed puts the target exactly
            // at kArmed. The start under test then uses its own clock, so an old target and a new
            // one cannot be mistaken for each other.
            ASSERT_EQ(task.Start(ScheduleMode::Countdown, kAt0705, {L"0", L"Second", CountdownUnit::Second},
                                 FakeClock(kArmed)),
                      StartOutcome::Armed);
        }
        try {
            // If Start throws, control leaves before this comparison, so the outcome of a row with
            // an error is not checked. Those rows simply keep the default Armed.
            EXPECT_EQ(task.Start(c.mode, c.timing, c.countdown, FakeClock(c.now)), c.outcome);
            // This line is reached only when nothing was thrown, so it fails for a row that
            // expected an error and did not get one.
            EXPECT_EQ(c.error, nullptr);
        } catch (const AppError& error) {
            // An unexpected error is compared with a placeholder, so the failure prints the real
            // message. Comparing with the null pointer itself would not be valid for a string.
            EXPECT_EQ(error.Message(), c.error ? c.error : L"(no error expected)");
        }
        // The state is checked after a normal return and after a throw alike, because a failed
        // start has to leave the task as it was.
        ExpectTarget(task.Target(), c.targetAfter);
        EXPECT_EQ(task.IsRunning(), c.runningAfter);
    }
}

// A start without a unit value arms the task but leaves the target at 0. The tick finds nothing to
// wait for, reports idle and clears the running state, and it fires nothing although an operation
// is selected.
TEST(TaskScheduleStartTest, ArmedWithoutAUnitGoesIdleOnTheNextTick)
{
    TaskSchedule task;
    ASSERT_EQ(task.Start(ScheduleMode::Countdown, {}, {L"5", L"Minute", std::nullopt}, FakeClock(kNow)),
              StartOutcome::Armed);
    FakeClock clock;
    clock.now = kNow;
    const TickOutcome outcome = task.Tick(clock, [] { return std::optional(PowerOperation::Shutdown); });
    EXPECT_TRUE(outcome.idle);
    EXPECT_EQ(outcome.fire, std::nullopt);
    EXPECT_FALSE(task.IsRunning());
}

TEST(TaskScheduleStopTest, DisarmsWhateverTheState)
{
    // The four setups are a fresh task, a running one with a target, a running one without a
    // target, and a NaN target on a task that was not started.
    const std::function<void(TaskSchedule&)> setups[] = {
        [](TaskSchedule&) {},
        [](TaskSchedule& t) { t.Start(ScheduleMode::Timing, kAt0705, {}, FakeClock(kNow)); },
        [](TaskSchedule& t) {
            t.Start(ScheduleMode::Countdown, {}, {L"5", L"Minute", std::nullopt}, FakeClock(kNow));
        },
        [](TaskSchedule& t) { t.MoveTargetOnly(std::numeric_limits<double>::quiet_NaN()); },
    };
    for (const auto& setup : setups) {
        TaskSchedule task;
        setup(task);
        task.Stop();
        // The comparison with 0 is exact because Tick tests for exactly 0. A NaN left in place
        // would fail here too, since NaN equals nothing.
        EXPECT_EQ(task.Target(), 0.0);
        EXPECT_FALSE(task.IsRunning());
    }
}

TEST(TaskScheduleEditTest, TimingEditMovesOnlyARunningTaskWithCompleteFields)
{
    TaskSchedule task;
    // MoveTargetOnly places a target without starting the task, which makes it possible to see
    // that an edit leaves the target alone while the task is not running.
    task.MoveTargetOnly(kArmed);
    task.TimingFieldEdited(kAt0705, FakeClock(kNow));
    // Not running, so a bad field is not even read.
    task.TimingFieldEdited({{2024, 3, 10}, L"x", L"24", L"5"}, FakeClock(kNow));
    ExpectTarget(task.Target(), kArmed);

    task.Start(ScheduleMode::Timing, kAt0705, {}, FakeClock(kNow));
    // An emptied hour field is an ordinary state while somebody is typing, so the edit is skipped
    // without an error and 7:05 stays the target until the fields are complete again.
    task.TimingFieldEdited({{2024, 3, 10}, L"x", L"", L"30"}, FakeClock(kNow));
    ExpectTarget(task.Target(), At(2024, 3, 10, 7, 5));
    task.TimingFieldEdited({{2024, 3, 12}, L"x", L"8", L"30"}, FakeClock(kNow));
    ExpectTarget(task.Target(), At(2024, 3, 12, 8, 30));

    // A field that is filled in but out of range throws, unlike an empty one. ADD_FAILURE catches
    // the case where the call returns, which would otherwise pass unnoticed.
    try {
        task.TimingFieldEdited({{2024, 3, 10}, L"10/03/2024", L"24", L"5"}, FakeClock(kNow));
        ADD_FAILURE() << "hour 24 accepted";
    } catch (const AppError& error) {
        // The message of an edit ends at the minute, "24:5", whereas Start quotes "24:5:0" for the
        // same fields. The two texts are checked separately, so they cannot be merged without
        // changing a test.
        EXPECT_EQ(error.Message(), L"'10/03/2024 24:5' is not a valid date and time");
    }
    // The throw must come before the target is changed: 8:30 on 12 March is still in place and the
    // task is still running.
    ExpectTarget(task.Target(), At(2024, 3, 12, 8, 30));
    EXPECT_TRUE(task.IsRunning());
}

TEST(TaskScheduleEditTest, CountdownEditCountsFromTheEdit)
{
    TaskSchedule task;
    task.MoveTargetOnly(kArmed);
    task.CountdownFieldEdited(k90Seconds, FakeClock(kNow));
    ExpectTarget(task.Target(), kArmed);

    task.Start(ScheduleMode::Countdown, {}, k90Seconds, FakeClock(kNow));
    // The odd half second shows where the count begins. Five minutes from 11:00:00.500 give
    // 11:05:00.500, whereas counting from the old target of 10:01:30 or from the start at 10:00
    // would give another moment.
    const DateTime later = At(2024, 1, 31, 11, 0, 0, 500);
    task.CountdownFieldEdited({L"5", L"Minute", CountdownUnit::Minute}, FakeClock(later));
    ExpectTarget(task.Target(), At(2024, 1, 31, 11, 5, 0, 500));
    // A missing unit value, an empty count and an empty unit text each leave the target alone. One
    // check after all three is enough, because seven minutes from the same clock would have given
    // 11:07:00.500.
    task.CountdownFieldEdited({L"7", L"Minute", std::nullopt}, FakeClock(later));
    task.CountdownFieldEdited({L"", L"Minute", CountdownUnit::Minute}, FakeClock(later));
    task.CountdownFieldEdited({L"7", L"", CountdownUnit::Minute}, FakeClock(later));
    ExpectTarget(task.Target(), At(2024, 1, 31, 11, 5, 0, 500));
}

// Each row makes a single tick on a fresh task. Together they cover the time before the target's
// second, the second itself, the five seconds of catching up after it, the time beyond that, and a
// task with no target.
TEST(TaskScheduleTickTest, RemainingTextIdleAndFiring)
{
    const DateTime t = At(2024, 3, 10, 22, 5);
    const std::wstring zero = L"Only: 0 day - 0 minute - 0 second";
    const struct {
        DateTime target;
        DateTime clock;
        std::optional<PowerOperation> selected;
        // Each number is the whole span counted in that unit, not the rest left by the larger one.
        // From 22:05:00 on the 10th to 00:08:04 on the 12th is 1 day, 1563 minutes or 93784
        // seconds. Fractions are dropped, so 89.950 seconds show as 89, and a span past the target
        // is shown without a sign.
        std::optional<std::wstring> remaining;
        bool idle = false;
        // An empty value means that the tick must not fire. That includes a tick inside the
        // target's second when no operation is selected.
        std::optional<PowerOperation> fire;
        // Firing clears the target to 0, which is what keeps the next tick from firing again. A
        // tick that does not fire must leave the target untouched, even when the second was
        // missed.
        DateTime targetAfter;
    } cases[] = {
        {At(2024, 3, 10, 22, 6, 30), At(2024, 3, 10, 22, 5, 0, 50), PowerOperation::Shutdown,
         L"Only: 0 day - 1 minute - 89 second", false, std::nullopt, At(2024, 3, 10, 22, 6, 30)},
        {At(2024, 3, 12, 0, 8, 4), t, PowerOperation::Shutdown, L"Only: 1 day - 1563 minute - 93784 second", false,
         std::nullopt, At(2024, 3, 12, 0, 8, 4)},
        {t, At(2024, 3, 10, 22, 4, 59, 950), PowerOperation::Shutdown, zero, false, std::nullopt, t},
        {t, At(2024, 3, 10, 22, 5, 0, 20), PowerOperation::Restart, zero, false, PowerOperation::Restart, 0},
        {t, At(2024, 3, 10, 22, 5, 0, 999), PowerOperation::Lock, zero, false, PowerOperation::Lock, 0},
        {t, At(2024, 3, 10, 22, 5, 0, 100), std::nullopt, zero, false, std::nullopt, t},
        // A tick held up past the target's second still fires within a few
        // seconds; later, the time counts upward and the second stays missed.
        {t, At(2024, 3, 10, 22, 5, 1), PowerOperation::Shutdown, L"Only: 0 day - 0 minute - 1 second", false,
         PowerOperation::Shutdown, 0},
        {t, At(2024, 3, 10, 22, 5, 5, 0), PowerOperation::Shutdown, L"Only: 0 day - 0 minute - 5 second", false,
         PowerOperation::Shutdown, 0},
        {t, At(2024, 3, 10, 22, 5, 5, 1), PowerOperation::Shutdown, L"Only: 0 day - 0 minute - 5 second", false,
         std::nullopt, t},
        {t, At(2024, 3, 10, 22, 6, 30), PowerOperation::Shutdown, L"Only: 0 day - 1 minute - 90 second", false,
         std::nullopt, t},
        {0, t, PowerOperation::Shutdown, std::nullopt, true, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        // The rows have no names, so the trace gives the position in the table, counted from 0.
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        TaskSchedule task;
        // The task is not started here, so these results rest on the target alone. A target placed
        // this way does not count as already past, which is why the rows up to five seconds late
        // still fire.
        task.MoveTargetOnly(c.target);
        FakeClock clock;
        clock.now = c.clock;
        const TickOutcome outcome = task.Tick(clock, [&] { return c.selected; });
        EXPECT_EQ(outcome.remaining, c.remaining);
        EXPECT_EQ(outcome.idle, c.idle);
        EXPECT_EQ(outcome.fire, c.fire);
        ExpectTarget(task.Target(), c.targetAfter);
    }
}

// This follows one task through its whole life: waiting, reaching its second with nothing
// selected, firing once a selection exists, and going idle on the tick after that.
TEST(TaskScheduleTickTest, FiresOnceInTheTargetSecondThenReturnsToIdle)
{
    TaskSchedule task;
    task.Start(ScheduleMode::Timing, {{2024, 3, 10}, L"x", L"22", L"5"}, {}, FakeClock(kNow));
    FakeClock clock;
    std::optional<PowerOperation> selected;
    int asked = 0;
    // Seconds count from 22:04:00, so 59 is the last second before the target and 60 becomes
    // 22:05:00. The selection is captured by reference, so changing it between ticks takes effect
    // at once.
    const auto tickAt = [&](int second, int ms) {
        clock.now = At(2024, 3, 10, 22, 4 + second / 60, second % 60, ms);
        return task.Tick(clock, [&] {
            ++asked;
            return selected;
        });
    };

    // The selection is asked only within the target's second.
    EXPECT_EQ(tickAt(59, 0).fire, std::nullopt);
    EXPECT_EQ(tickAt(59, 999).fire, std::nullopt);
    EXPECT_EQ(asked, 0);
    // With nothing selected the tick asks, fires nothing and keeps the target. A selection made
    // later in the same second can therefore still fire, as the tick at 600 ms shows.
    EXPECT_EQ(tickAt(60, 100).fire, std::nullopt);
    EXPECT_EQ(asked, 1);
    ExpectTarget(task.Target(), At(2024, 3, 10, 22, 5));

    selected = PowerOperation::Hibernation;
    EXPECT_EQ(tickAt(60, 600).fire, PowerOperation::Hibernation);
    EXPECT_EQ(asked, 2);
    // The firing tick clears the target but leaves the task running. Only the next tick finds the
    // target at 0 and ends the run, so code that looks right after firing still sees a running
    // task.
    EXPECT_EQ(task.Target(), 0.0);
    EXPECT_TRUE(task.IsRunning());

    // This tick is still inside 22:05:00. The cleared target, and not the passing of the second,
    // is what prevents a second firing, and the selection is not even asked for.
    const TickOutcome after = tickAt(60, 900);
    EXPECT_EQ(after.fire, std::nullopt);
    EXPECT_TRUE(after.idle);
    EXPECT_EQ(after.remaining, std::nullopt);
    EXPECT_FALSE(task.IsRunning());
    EXPECT_EQ(asked, 2);
}

// Converting NaN, an infinity or a value as large as 1e300 to an integer is undefined in C++, so
// Tick has to deal with such targets before it does whole-millisecond arithmetic. They still count
// as targets: a text is shown and the task is not idle.
TEST(TaskScheduleTickTest, TargetsNoClockCanReachShowATextAndNeverFire)
{
    const double inf = std::numeric_limits<double>::infinity();
    FakeClock clock;
    clock.now = At(2024, 3, 10, 22, 5);
    for (DateTime target : {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e300, -1e300, -693594.5, 2958466.0}) {
        SCOPED_TRACE(target);
        TaskSchedule task;
        task.MoveTargetOnly(target);
        int asked = 0;
        const TickOutcome outcome = task.Tick(clock, [&] {
            ++asked;
            return std::optional(PowerOperation::Shutdown);
        });
        // This has to be an ASSERT, because the next line dereferences the value.
        ASSERT_TRUE(outcome.remaining.has_value());
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. The numbers after it are left open for such targets.
        EXPECT_EQ(outcome.remaining->rfind(L"Only: ", 0), 0u) << *outcome.remaining;
        EXPECT_FALSE(outcome.idle);
        EXPECT_EQ(outcome.fire, std::nullopt);
        EXPECT_EQ(asked, 0);
    }
}

// It is a double so that dividing a millisecond count by it gives a fraction of a day. An integer
// division would give 0 for anything shorter than a day.
constexpr double kDayMs = static_cast<double>(kMsPerDay);

DateTime At10March(int hour, int minute, int second, int ms = 0) { return At(2024, 3, 10, hour, minute, second, ms); }

const DateTime k2205 = At10March(22, 5, 0);
const DateTime k2205Frac = At10March(22, 5, 0, 400);  // its second starts at 22:05:00.000
const DateTime kLongBefore = At10March(20, 0, 0);

// The target counts as set at setAt, as Start and the field edits set it: that
// moment decides whether it was already past.
void Arm(TaskSchedule& task, DateTime target, DateTime setAt)
{
    // Start makes the task run and its one-minute target is thrown away by SetTarget. The order
    // matters, since a later Start would overwrite the target. A failing ASSERT here leaves only
    // this helper, and the calling test goes on.
    ASSERT_EQ(task.Start(ScheduleMode::Countdown, {}, {L"1", L"Minute", CountdownUnit::Minute}, FakeClock(setAt)),
              StartOutcome::Armed);
    task.SetTarget(target, FakeClock(setAt));
}

// Used as the selection wherever only the time should decide whether a tick fires.
std::optional<PowerOperation> AlwaysShutdown() { return PowerOperation::Shutdown; }

// Each row checks one plan: how long until the next tick, and at which moment the precise alarm
// rings. The tick follows whatever is due to change next, such as the text, the warning or the
// target's second, and is otherwise a minute away.
TEST(TaskSchedulePlanTest, NextTickAndAlarm)
{
    const struct {
        const char* name;
        DateTime target;
        // The default lies well before the target, so it counts as ahead when set. Rows that set
        // it later than the target get no catching up: three seconds late they plan a tick in
        // 60000 ms instead of 50.
        DateTime setAt = kLongBefore;
        DateTime now;
        bool shown = false;
        bool warningOn = false;
        bool dismissed = false;
        bool slept = false;
        // With this on, the one-minute limit on the tick no longer applies while an alarm is
        // ahead: three hours before the target the tick is three hours away too. With a warning it
        // comes a minute earlier, at 10740000 ms, when the warning opens.
        bool toAlarm = false;
        // Milliseconds from now. For example, at 1.3 seconds past the target the text shows 1 and
        // turns to 2 after another 700 ms, so that is the tick while the status is shown.
        double tick;
        // Milliseconds from now to the start of the target's second, not to the target itself:
        // from 22:03:30.400 to a target at 22:05:00.400 it is 89600. It is empty once that second
        // has begun, and for a target beyond the calendar.
        std::optional<double> alarm;
    } cases[] = {
        // Sleeping to its alarm, nothing ticks in between but the warning's start.
        {.name = "to the alarm, 3 h",
         .target = k2205,
         .now = At10March(19, 5, 0),
         .toAlarm = true,
         .tick = 3 * 3600000.0,
         .alarm = 3 * 3600000.0},
        {.name = "to the alarm with a warning, 3 h",
         .target = k2205,
         .now = At10March(19, 5, 0),
         .warningOn = true,
         .toAlarm = true,
         .tick = 3 * 3600000.0 - 60000,
         .alarm = 3 * 3600000.0},
        {.name = "to the alarm, slept 3 s",
         .target = k2205,
         .now = At10March(22, 5, 3),
         .slept = true,
         .toAlarm = true,
         .tick = 60000},
        // Shown, the text counts whole seconds of the span: 90 000 ms shows 90
        // and turns to 89 one millisecond later.
        {.name = "shown, 90.000 s",
         .target = k2205,
         .now = At10March(22, 3, 30),
         .shown = true,
         .tick = 1,
         .alarm = 90000},
        {.name = "shown, 89.950 s",
         .target = k2205,
         .now = At10March(22, 3, 30, 50),
         .shown = true,
         .tick = 951,
         .alarm = 89950},
        {.name = "shown, 90.000 s to a target at .400",
         .target = k2205Frac,
         .now = At10March(22, 3, 30, 400),
         .shown = true,
         .tick = 1,
         .alarm = 89600},
        {.name = "shown, upward 1.3 s",
         .target = k2205,
         .setAt = At10March(22, 5, 1, 300),
         .now = At10March(22, 5, 1, 300),
         .shown = true,
         .tick = 700},
        {.name = "shown, upward 2.000 s",
         .target = k2205,
         .setAt = At10March(22, 5, 1, 300),
         .now = At10March(22, 5, 2),
         .shown = true,
         .tick = 1000},
        {.name = "shown, upward 10 min",
         .target = k2205,
         .setAt = At10March(22, 5, 1, 300),
         .now = At10March(22, 15, 0, 250),
         .shown = true,
         .tick = 750},
        {.name = "hidden, a day ahead", .target = k2205, .now = At(2024, 3, 9, 12), .tick = 60000, .alarm = 122700000},
        {.name = "hidden, 5 min to a target at .400",
         .target = k2205Frac,
         .now = At10March(22, 0, 0),
         .tick = 60000,
         .alarm = 300000},
        {.name = "hidden, 20 s to its second",
         .target = k2205Frac,
         .now = At10March(22, 4, 40),
         .tick = 20000,
         .alarm = 20000},
        // The warning: a look when it opens, then one each time its seconds turn.
        {.name = "warning, 5 min",
         .target = k2205,
         .now = At10March(22, 0, 0),
         .warningOn = true,
         .tick = 60000,
         .alarm = 300000},
        {.name = "warning, 90 s",
         .target = k2205,
         .now = At10March(22, 3, 30),
         .warningOn = true,
         .tick = 30000,
         .alarm = 90000},
        {.name = "warning, 60.5 s",
         .target = k2205,
         .now = At10March(22, 3, 59, 500),
         .warningOn = true,
         .tick = 500,
         .alarm = 60500},
        // The warning's 46 turns to 45 at 45.000 s, a millisecond before the text's.
        {.name = "warning, 45.5 s",
         .target = k2205,
         .now = At10March(22, 4, 14, 500),
         .warningOn = true,
         .tick = 500,
         .alarm = 45500},
        {.name = "warning, 0.3 s",
         .target = k2205,
         .now = At10March(22, 4, 59, 700),
         .warningOn = true,
         .tick = 300,
         .alarm = 300},
        {.name = "warning dismissed, 90 s",
         .target = k2205,
         .now = At10March(22, 3, 30),
         .warningOn = true,
         .dismissed = true,
         .tick = 60000,
         .alarm = 90000},
        {.name = "warning dismissed, 45.5 s",
         .target = k2205,
         .now = At10March(22, 4, 14, 500),
         .warningOn = true,
         .dismissed = true,
         .tick = 45500,
         .alarm = 45500},
        {.name = "warning, target past when set",
         .target = k2205,
         .setAt = At10March(22, 5, 30),
         .now = At10March(22, 5, 30),
         .warningOn = true,
         .tick = 60000},
        // Within the target's second, or catching up on it, a selection made
        // now must still fire: the quick beat.
        {.name = "its first ms", .target = k2205, .now = k2205, .tick = 50},
        {.name = "its last ms, all on",
         .target = k2205,
         .now = At10March(22, 5, 0, 999),
         .shown = true,
         .warningOn = true,
         .tick = 50},
        {.name = "catching up 3 s", .target = k2205, .now = At10March(22, 5, 3), .tick = 50},
        {.name = "catching up 4.999 s", .target = k2205, .now = At10March(22, 5, 4, 999), .tick = 50},
        {.name = "past when set, in its second",
         .target = k2205,
         .setAt = At10March(22, 5, 0, 500),
         .now = At10March(22, 5, 0, 550),
         .tick = 50},
        {.name = "past when set, 3 s",
         .target = k2205,
         .setAt = At10March(22, 5, 0, 500),
         .now = At10March(22, 5, 3),
         .tick = 60000},
        {.name = "slept, in its second", .target = k2205, .now = At10March(22, 5, 0, 100), .slept = true, .tick = 50},
        {.name = "slept, 3 s", .target = k2205, .now = At10March(22, 5, 3), .slept = true, .tick = 60000},
        {.name = "emptied", .target = 0, .now = At10March(22, 5, 0, 100), .shown = true, .tick = 50},
        {.name = "beyond the calendar, shown", .target = 1e300, .now = k2205, .shown = true, .tick = 1000},
        {.name = "beyond the calendar, hidden", .target = 1e300, .now = k2205, .warningOn = true, .tick = 60000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskSchedule task;
        Arm(task, c.target, c.setAt);
        // Both marks are set after arming, because setting a target brings the warning back and
        // starting a task forgets an earlier sleep.
        if (c.dismissed)
            task.DismissWarning();
        if (c.slept)
            task.NoteSleep();
        const FakeClock clock(c.now);
        const WakePlan plan = task.PlanWake(clock, {c.shown, c.warningOn, c.toAlarm});
        EXPECT_EQ(plan.tickInMs, c.tick);
        // The alarm is unrounded: a microsecond off a whole millisecond is fine.
        ASSERT_EQ(plan.alarmAtUtc.has_value(), c.alarm.has_value());
        // The plan gives a moment of the clock while the row gives a wait, so the clock's current
        // reading is subtracted before the two are compared.
        if (c.alarm) {
            EXPECT_NEAR(*plan.alarmAtUtc - clock.NowUtc(), *c.alarm, 0.005);
        }
    }
}

// In place of chosen rows, this sweeps the time around the target's second for each combination of
// settings and checks the limits that a plan must keep: no tick sooner than 1 ms or later than a
// minute, and none planned past the start of that second.
TEST(TaskSchedulePlanTest, NeverBusyNeverPastTheTargetSecond)
{
    for (const DateTime target : {k2205, k2205Frac}) {
        for (const DateTime setAt : {kLongBefore, At10March(22, 5, 0, 500)}) {
            // The four bits stand for the status shown, the warning on, the warning dismissed and
            // a sleep noted, so 0 to 15 covers all their combinations.
            for (int flags = 0; flags < 16; ++flags) {
                TaskSchedule task;
                Arm(task, target, setAt);
                if (flags & 4)
                    task.DismissWarning();
                if (flags & 8)
                    task.NoteSleep();
                // The third setting keeps its default here. Sleeping through to the alarm would
                // allow ticks more than a minute away and break the upper limit checked below.
                const Watchers watchers{(flags & 1) != 0, (flags & 2) != 0};
                // From 70 s before the target's second to 8 s into it, in steps
                // that land on every millisecond of a second in turn.
                for (std::int64_t ms = -70000; ms <= 8000; ms += 7) {
                    // Time is measured from k2205 for both targets, because the second that holds
                    // k2205Frac starts there as well. A negative count is therefore the wait to
                    // the alarm with its sign turned.
                    const DateTime now = k2205 + ms / kDayMs;
                    const FakeClock clock(now);
                    const WakePlan plan = task.PlanWake(clock, watchers);
                    // Without an alarm this is a meaningless number. The check below looks at it
                    // only after it has made sure that an alarm is planned.
                    const double alarm = plan.alarmAtUtc.value_or(0) - clock.NowUtc();
                    // At 7 ms before the second, the alarm must be 7 ms away and the tick at most
                    // 7 ms. From 0 on there must be no alarm, and only the range from 1 to 60000
                    // ms still binds the tick.
                    const bool sound = plan.tickInMs >= 1 && plan.tickInMs <= 60000 &&
                                       (ms < 0
                                            ? plan.alarmAtUtc && std::fabs(alarm + ms) < 0.005 && plan.tickInMs <= -ms
                                            : !plan.alarmAtUtc);
                    // An ASSERT stops at the first bad moment. An EXPECT would repeat the same
                    // failure for thousands of steps.
                    ASSERT_TRUE(sound) << "target ms " << WallMs(target) % 1000 << ", set at " << WallMs(setAt)
                                       << ", flags " << flags << ", at " << ms << ": tick " << plan.tickInMs
                                       << ", alarm " << alarm;
                }
            }
        }
    }
}

// A clock whose local time is UTC, reading the given time.
ZonedClock UtcClock(DateTime now)
{
    ZonedClock clock;
    clock.utc = static_cast<double>(WallMs(now));
    return clock;
}

// The clock is set forward or back while the loop runs, and the window hears
// of it (WM_TIMECHANGE) unless it is not announced.
struct ClockChange {
    // Counted in the loop's real time from its start, so the change itself does not shift it.
    std::int64_t atMs;
    // How far the clock jumps: positive sets it forward, negative sets it back.
    std::int64_t byMs;
    bool announced = true;
};

// The tick loop as the window runs it: the window timer one millisecond after
// the planned tick, or the precise alarm when that comes first. The loop's
// milliseconds are real time; the alarm waits for a moment of the clock, which
// the system moves when the clock is set.
struct LoopRun {
    // Counts calls of Tick only. Planning again after an announced clock change is not a tick.
    int ticks = 0;
    // Real time since the loop began, which differs from the clock's reading once the clock has
    // been set. Empty when the run ended without firing.
    std::optional<std::int64_t> firedAtMs;
    // How long the status text or the warning showed a number already out of date.
    std::int64_t textLagMs = 0;
    std::int64_t warningLagMs = 0;
};

// The loop jumps from one event to the next instead of stepping through each millisecond. Each
// pass either changes the clock or ticks and plans, then takes the earliest of timer, alarm and
// pending change as the next time. The run ends on firing, on a task gone idle or after forMs.
// Task and clock are copies, so the caller's own stay as they were.
LoopRun RunLoop(TaskSchedule task, ZonedClock clock, std::int64_t forMs, Watchers watchers,
                std::optional<ClockChange> change = std::nullopt)
{
    const double start = clock.utc;
    std::int64_t setBy = 0;
    bool changed = false;
    // Turns real time into a clock reading. If the clock is set on by 280 seconds at 10 seconds,
    // the reading at that moment is 290 seconds after the start.
    const auto clockAt = [&](std::int64_t ms) {
        ZonedClock at = clock;
        at.utc = start + static_cast<double>(ms + setBy);
        return at;
    };
    // Gives the text that would be right at a given moment without ticking the task, so it can be
    // compared with what the last tick showed.
    const auto text = [&](std::int64_t ms) { return RemainingText(task.Target(), [&] { return clockAt(ms).Now(); }); };
    std::int64_t tickAt = 0;
    std::optional<double> alarmAt;
    // It reads the loop's clock variable, which must be brought up to the current moment first. A
    // planned wait of 951 ms at time 0 puts the timer at 952, one millisecond late as in the
    // window.
    const auto plan = [&](std::int64_t ms) {
        const WakePlan wake = task.PlanWake(clock, watchers);
        tickAt = ms + static_cast<std::int64_t>(std::ceil(wake.tickInMs)) + 1;
        alarmAt = wake.alarmAtUtc;
    };
    LoopRun run;
    // There is no step in the header, because the end of the body sets the time. It may stay the
    // same for one more pass, when an alarm is due at once.
    for (std::int64_t ms = 0; ms <= forMs && task.IsRunning();) {
        clock = clockAt(ms);
        // The flag keeps the change from being applied twice. When the jump passes the alarm's
        // moment, the next pass comes at the same millisecond and has to tick.
        if (change && ms == change->atMs && !changed) {
            changed = true;
            setBy = change->byMs;
            // The clock is read again because the first reading was taken before the jump, and a
            // new plan has to start from the moved time.
            clock = clockAt(ms);
            // An unannounced change leaves the old timer and alarm in force. The timer then still
            // runs on real time, while the alarm follows the clock.
            if (change->announced)
                plan(ms);
        } else {
            const TickOutcome outcome = task.Tick(clock, AlwaysShutdown);
            ++run.ticks;
            // Leaving before a new plan is made keeps the firing tick as the last event of the
            // run.
            if (outcome.fire) {
                run.firedAtMs = ms;
                break;
            }
            plan(ms);
        }
        std::int64_t next = tickAt;
        if (alarmAt) {
            // An alarm whose moment the clock has passed rings at once.
            const double toRing = *alarmAt - start - static_cast<double>(setBy);
            // Subtracting large doubles can leave a hair over a whole millisecond, which rounding
            // up would turn into one millisecond too many. The small amount taken off prevents
            // that.
            const auto ring = static_cast<std::int64_t>(std::ceil(toRing - 1e-6));
            next = std::min(next, std::max(ring, ms));
        }
        // No event may jump over the moment of the change, or the branch that applies it would not
        // be reached.
        if (change && !changed)
            next = std::min(next, change->atMs);
        // What this tick showed must hold until shortly before the next one;
        // a number that turned earlier is found by stepping back.
        const auto lagOf = [&](auto shownAt) {
            // Steps back from just before the next tick for as long as the display would differ
            // from what this tick showed. With 89 on show and the next tick at 952, the text turns
            // at 951, so the lag is 1.
            std::int64_t lag = 0;
            for (std::int64_t u = next - 1; u > ms && shownAt(u) != shownAt(ms); --u)
                lag = next - u;
            return lag;
        };
        // Lags are measured only in runs without a clock change, because a jump would alter the
        // number for a reason that no plan could foresee.
        if (!change && watchers.statusShown)
            run.textLagMs = std::max(run.textLagMs, lagOf(text));
        // Before the warning opens its value is empty, and that also counts as different from 60.
        // A warning that opens late therefore shows up as a lag, just like a number that turns
        // late.
        if (!change && watchers.warningOn)
            run.warningLagMs = std::max(run.warningLagMs,
                                        lagOf([&](std::int64_t u) { return task.WarningSecondsLeft(clockAt(u)); }));
        ms = next;
    }
    return run;
}

// Each row runs the whole loop and checks three things at once: the exact firing time, an upper
// limit on the ticks spent, and how long the display was out of date.
TEST(TaskSchedulePlanTest, LoopFiresOnTheDotWithFewTicks)
{
    const struct {
        const char* name;
        DateTime target;
        DateTime start;
        Watchers watchers;
        std::int64_t forMs;
        // Empty for the rows that start 30 seconds after the target. Their target counts as past
        // when set, so the loop runs to its end without firing.
        std::optional<std::int64_t> firedAtMs;
        // In the first row, ticks come at 0 and then each 60001 ms up to 540009, which makes ten,
        // and the alarm at 599600 is the eleventh.
        int maxTicks;
    } cases[] = {
        // Hidden, one look a minute and the alarm on the target's second.
        {"hidden, 10 min to .400",
         At10March(22, 10, 0, 400),
         At10March(22, 0, 0, 400),
         {false, false},
         700000,
         599600,
         11},
        {"hidden, warning", k2205, At10March(22, 0, 0), {false, true}, 400000, 300000, 68},
        {"shown, 3 min to .400",
         At10March(22, 3, 0, 400),
         At10March(22, 0, 0, 400),
         {true, false},
         200000,
         179600,
         183},
        {"shown, warning", k2205, At10March(22, 2, 0, 250), {true, true}, 200000, 179750, 183},
        {"shown, counting upward", k2205, At10March(22, 5, 30), {true, false}, 180000, std::nullopt, 182},
        {"hidden, counting upward", k2205, At10March(22, 5, 30), {false, true}, 600000, std::nullopt, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskSchedule task;
        Arm(task, c.target, c.start);
        const LoopRun run = RunLoop(task, UtcClock(c.start), c.forMs, c.watchers);
        EXPECT_EQ(run.firedAtMs, c.firedAtMs);
        EXPECT_LE(run.ticks, c.maxTicks);
        // The text turns a millisecond before the span's whole second; the
        // warning's seconds turn on it, one more millisecond before.
        EXPECT_LE(run.textLagMs, 1);
        EXPECT_LE(run.warningLagMs, 2);
    }
}

// A countdown started at .400 past a second: the warning counts the seconds to
// the target's second, which turn 400 ms before the status text's; the plan
// must follow the warning's own turns, not only the text's.
TEST(TaskSchedulePlanTest, WarningTurnsOnTimeForATargetAtAFraction)
{
    TaskSchedule task;
    Arm(task, At10March(22, 2, 0, 400), At10March(22, 0, 0, 400));
    // The status is hidden, so no tick made for the text can hide a plan that misses the warning's
    // turns. The target's second starts at 22:02:00.000, which is 119600 ms after a start at
    // 22:00:00.400.
    const LoopRun run = RunLoop(task, UtcClock(At10March(22, 0, 0, 400)), 200000, {false, true});
    EXPECT_EQ(run.firedAtMs, 119600);
    EXPECT_LE(run.warningLagMs, 2);
}

// A task armed with its window shown or hidden while the clock moves under it:
// set forward or back, announced or not, and across the changes of daylight
// saving time, in a zone an hour ahead of UTC in winter and two in summer, and
// in New York's, five hours behind in winter and four in summer.
TEST(TaskScheduleClockChangeTest, FiresWhenTheClockReadsTheTargetHoweverItMoves)
{
    // All times in these rows are real milliseconds from arming, so a row states how long the user
    // waits and not what the clock reads at the end.
    constexpr std::int64_t kS = 1000;
    constexpr std::int64_t kMin = 60 * kS;
    constexpr std::int64_t kHour = 60 * kMin;
    enum class Zone { Winter, SpringForward, FallBack, NewYorkSpringForward, NewYorkFallBack };
    const struct {
        const char* name;
        Zone zone;
        DateTime armedAt;  // local time, on the first pass where an hour repeats
        DateTime target;
        std::optional<ClockChange> change;
        bool shown = false;
        // Matters only where the local time occurs twice, since armedAt alone cannot say which of
        // the two passes is meant.
        bool armedOnSecondPass = false;
        // With the clock set back an hour at 4 minutes, one hour and one minute remain, so firing
        // comes after 65 minutes of real time. For a target inside the skipped hour it comes at
        // the jump itself, ten minutes after 01:50.
        std::optional<std::int64_t> firesAfterMs;
        // Nonzero only for jumps into the catch-up. An announced change merely plans again, and
        // the quick beat of 50 ms plus the timer's one gives a tick 51 ms later, inside the 60
        // allowed.
        std::int64_t slackMs = 0;
    } cases[] = {
        // Armed at 22:00:00 for 22:05:00; ten seconds later the clock is set on
        // by 4 min 40 s, leaving the target ten seconds ahead.
        {"forward, hidden", Zone::Winter, At10March(22, 0, 0), k2205, ClockChange{10 * kS, 280 * kS}, false, false,
         20 * kS},
        {"forward, hidden, unannounced", Zone::Winter, At10March(22, 0, 0), k2205,
         ClockChange{10 * kS, 280 * kS, false}, false, false, 20 * kS},
        {"forward, shown", Zone::Winter, At10March(22, 0, 0), k2205, ClockChange{10 * kS, 280 * kS}, true, false,
         20 * kS},
        // Set on past the target: within the catch-up it fires at once, beyond
        // it never.
        {"forward into the catch-up, hidden", Zone::Winter, At10March(22, 0, 0), k2205, ClockChange{10 * kS, 293 * kS},
         false, false, 10 * kS, 60},
        {"forward into the catch-up, hidden, unannounced", Zone::Winter, At10March(22, 0, 0), k2205,
         ClockChange{10 * kS, 293 * kS, false}, false, false, 10 * kS, 60},
        {"forward into the catch-up, shown", Zone::Winter, At10March(22, 0, 0), k2205, ClockChange{10 * kS, 293 * kS},
         true, false, 10 * kS, 60},
        {"forward beyond the catch-up, hidden", Zone::Winter, At10March(22, 0, 0), k2205,
         ClockChange{10 * kS, 296 * kS}, false, false, std::nullopt},
        {"forward beyond the catch-up, shown", Zone::Winter, At10March(22, 0, 0), k2205, ClockChange{10 * kS, 296 * kS},
         true, false, std::nullopt},
        // Set back an hour at 22:04: the target comes an hour and a minute later.
        {"back, hidden, unannounced", Zone::Winter, At10March(22, 0, 0), k2205, ClockChange{4 * kMin, -kHour, false},
         false, false, kHour + 5 * kMin},
        {"back, shown", Zone::Winter, At10March(22, 0, 0), k2205, ClockChange{4 * kMin, -kHour}, true, false,
         kHour + 5 * kMin},
        // 31 March 2024: 02:00 becomes 03:00.
        {"just after the gap, hidden", Zone::SpringForward, At(2024, 3, 31, 1, 50), At(2024, 3, 31, 3, 0), std::nullopt,
         false, false, 10 * kMin},
        {"in the gap, hidden", Zone::SpringForward, At(2024, 3, 31, 1, 50), At(2024, 3, 31, 2, 30), std::nullopt, false,
         false, 10 * kMin},
        {"in the gap, shown", Zone::SpringForward, At(2024, 3, 31, 1, 50), At(2024, 3, 31, 2, 30), std::nullopt, true,
         false, 10 * kMin},
        // 27 October 2024: 03:00 becomes 02:00 again.
        {"in the repeated hour, hidden", Zone::FallBack, At(2024, 10, 27, 1, 50), At(2024, 10, 27, 2, 30), std::nullopt,
         false, false, 40 * kMin},
        {"in the repeated hour, shown", Zone::FallBack, At(2024, 10, 27, 1, 50), At(2024, 10, 27, 2, 30), std::nullopt,
         true, false, 40 * kMin},
        {"armed on its second pass", Zone::FallBack, At(2024, 10, 27, 2, 10), At(2024, 10, 27, 2, 30), std::nullopt,
         false, true, 20 * kMin},
        {"armed after its first pass", Zone::FallBack, At(2024, 10, 27, 2, 40), At(2024, 10, 27, 2, 30), std::nullopt,
         false, false, 50 * kMin},
        // Its first pass has begun but not ended: that second is the target's.
        {"armed in its second on its first pass", Zone::FallBack, At(2024, 10, 27, 2, 30, 0, 400),
         At(2024, 10, 27, 2, 30), std::nullopt, false, false, 0},
        // 8 March 2026 in New York: 02:00 becomes 03:00.
        {"behind UTC, in the gap, hidden", Zone::NewYorkSpringForward, At(2026, 3, 8, 1, 50), At(2026, 3, 8, 2, 30),
         std::nullopt, false, false, 10 * kMin},
        // 1 November 2026 in New York: 02:00 becomes 01:00 again.
        {"behind UTC, in the repeated hour, hidden", Zone::NewYorkFallBack, At(2026, 11, 1, 0, 50),
         At(2026, 11, 1, 1, 30), std::nullopt, false, false, 40 * kMin},
        {"behind UTC, armed after its first pass", Zone::NewYorkFallBack, At(2026, 11, 1, 1, 40),
         At(2026, 11, 1, 1, 30), std::nullopt, false, false, 50 * kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZonedClock clock;
        // Equal offsets before and after mean that nothing changes in the Winter rows. The
        // branches below overwrite only what differs for their zone.
        clock.offsetBefore = clock.offsetAfter = kHour;
        if (c.zone == Zone::SpringForward) {
            clock.offsetAfter = 2 * kHour;
            // The moment of the change is given in UTC: 01:00 UTC is 02:00 in winter time, when
            // the local clock jumps to 03:00.
            clock.changeAt = WallMs(At(2024, 3, 31, 1, 0));
        } else if (c.zone == Zone::FallBack) {
            clock.offsetBefore = 2 * kHour;
            // Here 01:00 UTC is 03:00 in summer time, and local time falls back to 02:00.
            clock.changeAt = WallMs(At(2024, 10, 27, 1, 0));
        } else if (c.zone == Zone::NewYorkSpringForward) {
            clock.offsetBefore = -5 * kHour;
            clock.offsetAfter = -4 * kHour;
            // Five hours behind UTC, 07:00 UTC is 02:00 local time, which becomes 03:00.
            clock.changeAt = WallMs(At(2026, 3, 8, 7, 0));
        } else if (c.zone == Zone::NewYorkFallBack) {
            clock.offsetBefore = -4 * kHour;
            clock.offsetAfter = -5 * kHour;
            // Four hours behind UTC, 06:00 UTC is 02:00 local time, which becomes 01:00 again.
            clock.changeAt = WallMs(At(2026, 11, 1, 6, 0));
        }
        // A local time in the repeated hour has two UTC moments: 02:10 on 27 October is 00:10 UTC
        // on the first pass and 01:10 UTC on the second. Elsewhere either choice gives the same
        // moment.
        const UtcMoments armedAt = clock.ToUtc(WallMs(c.armedAt)).value();
        clock.utc = static_cast<double>(c.armedOnSecondPass ? armedAt.last : armedAt.first);
        TaskSchedule task;
        // The task is armed with the zoned clock itself instead of through Arm, whose FakeClock is
        // built from a local time and so cannot tell the two passes apart.
        ASSERT_EQ(task.Start(ScheduleMode::Countdown, {}, {L"1", L"Minute", CountdownUnit::Minute}, clock),
                  StartOutcome::Armed);
        task.SetTarget(c.target, clock);
        // Two hours of real time are longer than the longest wait in the table, 65 minutes, so a
        // row that expects no firing has had its chance to fail.
        const LoopRun run = RunLoop(task, clock, 2 * kHour, {c.shown, false}, c.change);
        EXPECT_EQ(run.firedAtMs.has_value(), c.firesAfterMs.has_value()) << run.firedAtMs.value_or(-1);
        if (run.firedAtMs && c.firesAfterMs) {
            // Firing early is not tolerated in any row. Firing late is, but only by the slack of
            // that row.
            EXPECT_GE(*run.firedAtMs, *c.firesAfterMs);
            EXPECT_LE(*run.firedAtMs, *c.firesAfterMs + c.slackMs);
        }
    }
}

TEST(TaskScheduleWarningTest, SecondsLeft)
{
    const struct {
        const char* name;
        DateTime target = k2205;
        DateTime setAt = kLongBefore;
        DateTime now;
        // The seconds are rounded up, so 59.001 still shows 60, and at 60.001 there is no warning
        // yet. Zero holds for the whole of the target's second and the value is empty after it.
        // With a target at .400, 22:04:00 shows 60 although the target itself is 60.4 seconds
        // away.
        std::optional<int> seconds;
        bool running = true;
        bool dismissed = false;
    } cases[] = {
        {.name = "60.001 s", .now = At10March(22, 3, 59, 999), .seconds = std::nullopt},
        {.name = "60 s", .now = At10March(22, 4, 0), .seconds = 60},
        {.name = "59.001 s", .now = At10March(22, 4, 0, 999), .seconds = 60},
        {.name = "59 s", .now = At10March(22, 4, 1), .seconds = 59},
        {.name = "45.5 s", .now = At10March(22, 4, 14, 500), .seconds = 46},
        {.name = "1 ms", .now = At10March(22, 4, 59, 999), .seconds = 1},
        {.name = "its second begins", .now = k2205, .seconds = 0},
        {.name = "its last ms", .now = At10March(22, 5, 0, 999), .seconds = 0},
        {.name = "its second over", .now = At10March(22, 5, 1), .seconds = std::nullopt},
        // Counted to the start of the target's second, when it fires.
        {.name = ".400, 60.401 s", .target = k2205Frac, .now = At10March(22, 3, 59, 999), .seconds = std::nullopt},
        {.name = ".400, 60.400 s", .target = k2205Frac, .now = At10March(22, 4, 0), .seconds = 60},
        {.name = ".400, 0.400 s", .target = k2205Frac, .now = k2205, .seconds = 0},
        {.name = ".400, 0.399 s", .target = k2205Frac, .now = At10March(22, 5, 0, 1), .seconds = 0},
        {.name = ".400, past", .target = k2205Frac, .now = At10March(22, 5, 1), .seconds = std::nullopt},
        {.name = "past when set", .setAt = At10March(22, 5, 30), .now = At10March(22, 5, 30), .seconds = std::nullopt},
        {.name = "set in its second",
         .setAt = At10March(22, 5, 0, 500),
         .now = At10March(22, 5, 0, 600),
         .seconds = std::nullopt},
        {.name = "dismissed", .now = At10March(22, 4, 30), .seconds = std::nullopt, .dismissed = true},
        {.name = "not running", .now = At10March(22, 4, 30), .seconds = std::nullopt, .running = false},
        {.name = "emptied", .target = 0, .now = At10March(22, 4, 30), .seconds = std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskSchedule task;
        // SetTarget alone does not start the task. The "not running" row thus has a target 30
        // seconds ahead and must still show no warning.
        if (c.running)
            Arm(task, c.target, c.setAt);
        else
            task.SetTarget(c.target, FakeClock(c.setAt));
        if (c.dismissed)
            task.DismissWarning();
        EXPECT_EQ(task.WarningSecondsLeft(FakeClock(c.now)), c.seconds);
    }
}

TEST(TaskScheduleWarningTest, DismissedUntilTheTargetMoves)
{
    TaskSchedule task;
    Arm(task, k2205, kLongBefore);
    const DateTime now = At10March(22, 4, 30);
    task.DismissWarning();
    EXPECT_EQ(task.WarningSecondsLeft(FakeClock(now)), std::nullopt);
    // With the warning dismissed there are no seconds to follow, so the next tick is the target's
    // second itself, 30 seconds away.
    EXPECT_EQ(task.PlanWake(FakeClock(now), {false, true}).tickInMs, 30000);

    // Moving the target brings a dismissed warning back, here with 40 seconds left until 22:05:10.
    // A field edit, tested next, does the same.
    task.SetTarget(At10March(22, 5, 10), FakeClock(now));
    EXPECT_EQ(task.WarningSecondsLeft(FakeClock(now)), 40);

    task.DismissWarning();
    task.TimingFieldEdited({{2024, 3, 10}, L"x", L"22", L"6"}, FakeClock(now));
    EXPECT_EQ(task.WarningSecondsLeft(FakeClock(At10March(22, 5, 0))), 60);
}

TEST(TaskScheduleCatchUpTest, HeldUpTickFiresOnlyWithinFiveSecondsOfATargetAheadWhenSet)
{
    // When the sleep is noted matters: a sleep before the start is forgotten by the start, while
    // one after it stops a late tick from catching up.
    enum class Sleep { None, BeforeStart, AfterStart };
    const struct {
        const char* name;
        DateTime target = k2205;
        DateTime setAt = kLongBefore;
        Sleep sleep = Sleep::None;
        DateTime tickAt;
        // Lateness counts from the start of the target's second and five seconds exactly still
        // fire. For a target at .400, a tick at 22:05:05.300 is only 4.9 seconds after the target
        // but 5.3 after that start, so it does not fire.
        bool fires;
    } cases[] = {
        {.name = "1 s after", .tickAt = At10March(22, 5, 1), .fires = true},
        {.name = "5 s after", .tickAt = At10March(22, 5, 5), .fires = true},
        {.name = "5.001 s after", .tickAt = At10March(22, 5, 5, 1), .fires = false},
        // Counted from the start of the target's second, not from the target.
        {.name = ".400, 5 s after its second", .target = k2205Frac, .tickAt = At10March(22, 5, 5), .fires = true},
        {.name = ".400, 4.9 s after it", .target = k2205Frac, .tickAt = At10March(22, 5, 5, 300), .fires = false},
        {.name = "past when set", .setAt = At10March(22, 5, 30), .tickAt = At10March(22, 5, 31), .fires = false},
        {.name = "set in its second, tick in it",
         .setAt = At10March(22, 5, 0, 500),
         .tickAt = At10March(22, 5, 0, 550),
         .fires = true},
        {.name = "set in its second, tick after",
         .setAt = At10March(22, 5, 0, 500),
         .tickAt = At10March(22, 5, 1),
         .fires = false},
        // Not before the moment it was set: a countdown of nothing.
        {.name = "set at it, tick after",
         .target = At10March(22, 5, 0, 990),
         .setAt = At10March(22, 5, 0, 990),
         .tickAt = At10March(22, 5, 1, 40),
         .fires = true},
        {.name = "slept", .sleep = Sleep::AfterStart, .tickAt = At10March(22, 5, 2), .fires = false},
        {.name = "slept, tick in its second",
         .sleep = Sleep::AfterStart,
         .tickAt = At10March(22, 5, 0, 100),
         .fires = true},
        {.name = "slept, then started", .sleep = Sleep::BeforeStart, .tickAt = At10March(22, 5, 2), .fires = true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskSchedule task;
        if (c.sleep == Sleep::BeforeStart)
            task.NoteSleep();
        Arm(task, c.target, c.setAt);
        if (c.sleep == Sleep::AfterStart)
            task.NoteSleep();
        FakeClock clock;
        clock.now = c.tickAt;
        const TickOutcome outcome = task.Tick(clock, AlwaysShutdown);
        EXPECT_EQ(outcome.fire.has_value(), c.fires);
        // A missed target stays in place, because the text goes on counting upward from it. Only
        // firing clears it.
        ExpectTarget(task.Target(), c.fires ? 0 : c.target);
        EXPECT_TRUE(task.IsRunning());
    }

    // The same through Start itself: a timing task for 22:05 started at 22:05:30.
    TaskSchedule task;
    // A time that has already passed is accepted and arms the task. It does not fire one second
    // later, because the target was past when it was set.
    ASSERT_EQ(task.Start(ScheduleMode::Timing, {{2024, 3, 10}, L"x", L"22", L"5"}, {}, FakeClock(At10March(22, 5, 30))),
              StartOutcome::Armed);
    FakeClock clock;
    clock.now = At10March(22, 5, 31);
    EXPECT_EQ(task.Tick(clock, AlwaysShutdown).fire, std::nullopt);
}

// A sleep says nothing about a target second that comes after the computer
// woke: a tick made awake before that second shows it was not slept through,
// so a held-up tick after it still catches up.
TEST(TaskScheduleCatchUpTest, ASleepOverBeforeTheTargetLeavesTheCatchUp)
{
    TaskSchedule task;
    Arm(task, k2205, kLongBefore);
    task.NoteSleep();
    FakeClock clock;
    // This tick, made awake before the target's second, is what makes the difference. Without it,
    // the same tick two seconds late fires nothing, as the "slept" row of the test above shows.
    clock.now = At10March(21, 30, 0);
    EXPECT_EQ(task.Tick(clock, AlwaysShutdown).fire, std::nullopt);
    clock.now = At10March(22, 5, 2);
    EXPECT_EQ(task.Tick(clock, AlwaysShutdown).fire, PowerOperation::Shutdown);
}

// Postponing has to work while the warning is up, inside the target's second and after a missed
// target. In each case the new target counts as freshly set.
TEST(TaskSchedulePostponeTest, TenMinutesOnWithTheWarningBack)
{
    const struct {
        const char* name;
        DateTime target;
        DateTime setAt;
        DateTime at;
    } cases[] = {
        {"from the warning", k2205, kLongBefore, At10March(22, 4, 30)},
        {"target at .400", k2205Frac, kLongBefore, At10March(22, 4, 30)},
        {"in its second", k2205, kLongBefore, At10March(22, 5, 0, 300)},
        {"counting upward", k2205, At10March(22, 5, 30), At10March(22, 5, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskSchedule task;
        Arm(task, c.target, c.setAt);
        task.DismissWarning();
        task.Postpone(10, FakeClock(c.at));
        // The ten minutes are added to the old target, not to the moment of the call: called at
        // 22:04:30, a target of 22:05:00 becomes 22:15:00, and a fraction such as .400 is kept.
        EXPECT_EQ(WallMs(task.Target()) - WallMs(c.target), 600000);
        EXPECT_EQ(task.WarningSecondsLeft(FakeClock(c.at)), std::nullopt);
        // Nine minutes after the old target is one minute before the new one. For the target at
        // .400 only 59.6 seconds then remain to its second, which round up to the same 60.
        const DateTime minuteBefore = c.target + 9 / 1440.0;
        EXPECT_EQ(task.WarningSecondsLeft(FakeClock(minuteBefore)), 60);
        // No longer past when set: a held-up tick catches up on the new second.
        FakeClock clock;
        // Two seconds after the new target is a late tick, and it may fire only if the target was
        // ahead when set. This matters most for the row that was counting upward, whose old target
        // was already past.
        clock.now = c.target + 10 / 1440.0 + 2000 / kDayMs;
        EXPECT_EQ(task.Tick(clock, AlwaysShutdown).fire, PowerOperation::Shutdown);
    }

    TaskSchedule emptied;
    Arm(emptied, k2205, kLongBefore);
    // The task is still running but has no target. Adding ten minutes to 0 would turn "none" into
    // a real moment, so postponing must leave exactly 0.
    emptied.MoveTargetOnly(0);
    emptied.Postpone(10, FakeClock(At10March(22, 5, 0, 300)));
    EXPECT_EQ(emptied.Target(), 0.0);
}

}  // namespace
}  // namespace morvane
