#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "common/app_error.h"
#include "common/clock.h"
#include "common/date_time.h"
#include "schedule/task_schedule.h"

namespace morvane {
namespace {

DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return ComposeDateTime(EncodeDate(year, month, day).value(), EncodeTime(hour, minute, second, ms).value());
}

struct FakeClock : Clock {
    DateTime now = 0;
    DateTime Now() const override { return now; }
};

// Targets built by arithmetic may sit a hair off the encoded moment; a target of
// "none" must be exactly 0, because the tick tests for exactly that.
void ExpectTarget(DateTime actual, DateTime expected)
{
    if (expected == 0)
        EXPECT_EQ(actual, 0.0);
    else
        EXPECT_NEAR(actual, expected, 0.5 / 86400000);
}

const DateTime kNow = At(2024, 1, 31, 10);
const DateTime kArmed = At(2024, 3, 11, 8);  // the target of a task already running
const TimingFields kAt0705{{2024, 3, 10}, L"10/03/2024", L"7", L"05"};
const CountdownFields k90Seconds{L"90", L"Second", CountdownUnit::Second};

TEST(TaskScheduleStartTest, OutcomeTargetAndRunningState)
{
    const struct {
        const char* name;
        ScheduleMode mode;
        TimingFields timing = kAt0705;
        CountdownFields countdown = k90Seconds;
        bool armedBefore = false;
        DateTime now = kNow;
        StartOutcome outcome = StartOutcome::Armed;
        DateTime targetAfter = 0;
        bool runningAfter = true;
        const wchar_t* error = nullptr;
    } cases[] = {
        {.name = "no mode", .mode = ScheduleMode::None, .outcome = StartOutcome::Ignored, .runningAfter = false},
        {.name = "no mode, armed", .mode = ScheduleMode::None, .armedBefore = true, .outcome = StartOutcome::Ignored,
         .targetAfter = kArmed},
        {.name = "no hour, armed", .mode = ScheduleMode::Timing, .timing = {{2024, 3, 10}, L"x", L"", L"5"},
         .armedBefore = true, .outcome = StartOutcome::Incomplete, .targetAfter = kArmed},
        {.name = "no minute", .mode = ScheduleMode::Timing, .timing = {{2024, 3, 10}, L"x", L"7", L""},
         .outcome = StartOutcome::Incomplete, .runningAfter = false},
        // The fields of the other mode are not read, however bad.
        {.name = "7:05", .mode = ScheduleMode::Timing, .countdown = {L"abc", L"Second", std::nullopt},
         .targetAfter = At(2024, 3, 10, 7, 5)},
        {.name = "7:05 replaces", .mode = ScheduleMode::Timing, .armedBefore = true,
         .targetAfter = At(2024, 3, 10, 7, 5)},
        {.name = "hour 24", .mode = ScheduleMode::Timing, .timing = {{2024, 3, 10}, L"10/03/2024", L"24", L"5"},
         .runningAfter = false, .error = L"'10/03/2024 24:5:0' is not a valid date and time"},
        {.name = "hour 24, armed", .mode = ScheduleMode::Timing, .timing = {{2024, 3, 10}, L"3.10.24", L"24", L"5"},
         .armedBefore = true, .targetAfter = kArmed, .error = L"'3.10.24 24:5:0' is not a valid date and time"},
        {.name = "no count", .mode = ScheduleMode::Countdown, .countdown = {L"", L"Second", CountdownUnit::Second},
         .outcome = StartOutcome::Incomplete, .runningAfter = false},
        {.name = "no unit text, armed", .mode = ScheduleMode::Countdown,
         .timing = {{2024, 3, 10}, L"x", L"24", L"99"}, .countdown = {L"90", L"", CountdownUnit::Second},
         .armedBefore = true, .outcome = StartOutcome::Incomplete, .targetAfter = kArmed},
        {.name = "90 s replaces", .mode = ScheduleMode::Countdown, .armedBefore = true,
         .targetAfter = At(2024, 1, 31, 10, 1, 30)},
        {.name = "no unit", .mode = ScheduleMode::Countdown, .countdown = {L"90", L"Second", std::nullopt}},
        {.name = "no unit, armed", .mode = ScheduleMode::Countdown, .countdown = {L"90", L"Second", std::nullopt},
         .armedBefore = true, .targetAfter = kArmed},
        {.name = "bad count, armed", .mode = ScheduleMode::Countdown, .countdown = {L"abc", L"Second", std::nullopt},
         .armedBefore = true, .targetAfter = kArmed, .error = L"'abc' is not a valid integer value"},
        {.name = "1 month, leap", .mode = ScheduleMode::Countdown, .countdown = {L"1", L"Month", CountdownUnit::Month},
         .targetAfter = At(2024, 2, 29, 10)},
        {.name = "1 month", .mode = ScheduleMode::Countdown, .countdown = {L"1", L"Month", CountdownUnit::Month},
         .now = At(2023, 1, 31, 10), .targetAfter = At(2023, 2, 28, 10)},
        {.name = "far years, armed", .mode = ScheduleMode::Countdown,
         .countdown = {L"2147483647", L"Year", CountdownUnit::Year}, .armedBefore = true, .targetAfter = kArmed,
         .error = L"Invalid argument to date encode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskSchedule task;
        if (c.armedBefore) {
            ASSERT_EQ(task.Start(ScheduleMode::Countdown, kAt0705, {L"0", L"Second", CountdownUnit::Second}, kArmed),
                      StartOutcome::Armed);
        }
        try {
            EXPECT_EQ(task.Start(c.mode, c.timing, c.countdown, c.now), c.outcome);
            EXPECT_EQ(c.error, nullptr);
        } catch (const AppError& error) {
            EXPECT_EQ(error.Message(), c.error ? c.error : L"(no error expected)");
        }
        ExpectTarget(task.Target(), c.targetAfter);
        EXPECT_EQ(task.IsRunning(), c.runningAfter);
    }
}

TEST(TaskScheduleStartTest, ArmedWithoutAUnitGoesIdleOnTheNextTick)
{
    TaskSchedule task;
    ASSERT_EQ(task.Start(ScheduleMode::Countdown, {}, {L"5", L"Minute", std::nullopt}, kNow), StartOutcome::Armed);
    FakeClock clock;
    clock.now = kNow;
    const TickOutcome outcome = task.Tick(clock, [] { return std::optional(PowerOperation::Shutdown); });
    EXPECT_TRUE(outcome.idle);
    EXPECT_EQ(outcome.fire, std::nullopt);
    EXPECT_FALSE(task.IsRunning());
}

TEST(TaskScheduleStopTest, DisarmsWhateverTheState)
{
    const std::function<void(TaskSchedule&)> setups[] = {
        [](TaskSchedule&) {},
        [](TaskSchedule& t) { t.Start(ScheduleMode::Timing, kAt0705, {}, kNow); },
        [](TaskSchedule& t) { t.Start(ScheduleMode::Countdown, {}, {L"5", L"Minute", std::nullopt}, kNow); },
        [](TaskSchedule& t) { t.SetTarget(std::numeric_limits<double>::quiet_NaN()); },
    };
    for (const auto& setup : setups) {
        TaskSchedule task;
        setup(task);
        task.Stop();
        EXPECT_EQ(task.Target(), 0.0);
        EXPECT_FALSE(task.IsRunning());
    }
}

TEST(TaskScheduleEditTest, TimingEditMovesOnlyARunningTaskWithCompleteFields)
{
    TaskSchedule task;
    task.SetTarget(kArmed);
    task.TimingFieldEdited(kAt0705, kNow);
    // Not running, so a bad field is not even read.
    task.TimingFieldEdited({{2024, 3, 10}, L"x", L"24", L"5"}, kNow);
    ExpectTarget(task.Target(), kArmed);

    task.Start(ScheduleMode::Timing, kAt0705, {}, kNow);
    task.TimingFieldEdited({{2024, 3, 10}, L"x", L"", L"30"}, kNow);
    ExpectTarget(task.Target(), At(2024, 3, 10, 7, 5));
    task.TimingFieldEdited({{2024, 3, 12}, L"x", L"8", L"30"}, kNow);
    ExpectTarget(task.Target(), At(2024, 3, 12, 8, 30));

    try {
        task.TimingFieldEdited({{2024, 3, 10}, L"10/03/2024", L"24", L"5"}, kNow);
        ADD_FAILURE() << "hour 24 accepted";
    } catch (const AppError& error) {
        EXPECT_EQ(error.Message(), L"'10/03/2024 24:5' is not a valid date and time");
    }
    ExpectTarget(task.Target(), At(2024, 3, 12, 8, 30));
    EXPECT_TRUE(task.IsRunning());
}

TEST(TaskScheduleEditTest, CountdownEditCountsFromTheEdit)
{
    TaskSchedule task;
    task.SetTarget(kArmed);
    task.CountdownFieldEdited(k90Seconds, kNow);
    ExpectTarget(task.Target(), kArmed);

    task.Start(ScheduleMode::Countdown, {}, k90Seconds, kNow);
    const DateTime later = At(2024, 1, 31, 11, 0, 0, 500);
    task.CountdownFieldEdited({L"5", L"Minute", CountdownUnit::Minute}, later);
    ExpectTarget(task.Target(), At(2024, 1, 31, 11, 5, 0, 500));
    task.CountdownFieldEdited({L"7", L"Minute", std::nullopt}, later);
    task.CountdownFieldEdited({L"", L"Minute", CountdownUnit::Minute}, later);
    task.CountdownFieldEdited({L"7", L"", CountdownUnit::Minute}, later);
    ExpectTarget(task.Target(), At(2024, 1, 31, 11, 5, 0, 500));
}

TEST(TaskScheduleTickTest, RemainingTextIdleAndFiring)
{
    const DateTime t = At(2024, 3, 10, 22, 5);
    const std::wstring zero = L"Only: 0 day - 0 minute - 0 second";
    const struct {
        DateTime target;
        DateTime clock;
        std::optional<PowerOperation> selected;
        std::optional<std::wstring> remaining;
        bool idle = false;
        std::optional<PowerOperation> fire;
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
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        TaskSchedule task;
        task.SetTarget(c.target);
        FakeClock clock;
        clock.now = c.clock;
        const TickOutcome outcome = task.Tick(clock, [&] { return c.selected; });
        EXPECT_EQ(outcome.remaining, c.remaining);
        EXPECT_EQ(outcome.idle, c.idle);
        EXPECT_EQ(outcome.fire, c.fire);
        ExpectTarget(task.Target(), c.targetAfter);
    }
}

TEST(TaskScheduleTickTest, FiresOnceInTheTargetSecondThenReturnsToIdle)
{
    TaskSchedule task;
    task.Start(ScheduleMode::Timing, {{2024, 3, 10}, L"x", L"22", L"5"}, {}, kNow);
    FakeClock clock;
    std::optional<PowerOperation> selected;
    int asked = 0;
    const auto tickAt = [&](int second, int ms) {
        clock.now = At(2024, 3, 10, 22, 4 + second / 60, second % 60, ms);
        return task.Tick(clock, [&] { ++asked; return selected; });
    };

    // The selection is asked only within the target's second.
    EXPECT_EQ(tickAt(59, 0).fire, std::nullopt);
    EXPECT_EQ(tickAt(59, 999).fire, std::nullopt);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(tickAt(60, 100).fire, std::nullopt);
    EXPECT_EQ(asked, 1);
    ExpectTarget(task.Target(), At(2024, 3, 10, 22, 5));

    selected = PowerOperation::Hibernation;
    EXPECT_EQ(tickAt(60, 600).fire, PowerOperation::Hibernation);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(task.Target(), 0.0);
    EXPECT_TRUE(task.IsRunning());

    const TickOutcome after = tickAt(60, 900);
    EXPECT_EQ(after.fire, std::nullopt);
    EXPECT_TRUE(after.idle);
    EXPECT_EQ(after.remaining, std::nullopt);
    EXPECT_FALSE(task.IsRunning());
    EXPECT_EQ(asked, 2);
}

TEST(TaskScheduleTickTest, TargetsNoClockCanReachShowATextAndNeverFire)
{
    const double inf = std::numeric_limits<double>::infinity();
    FakeClock clock;
    clock.now = At(2024, 3, 10, 22, 5);
    for (DateTime target : {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e300, -1e300, -693594.5, 2958466.0}) {
        SCOPED_TRACE(target);
        TaskSchedule task;
        task.SetTarget(target);
        int asked = 0;
        const TickOutcome outcome = task.Tick(clock, [&] { ++asked; return std::optional(PowerOperation::Shutdown); });
        ASSERT_TRUE(outcome.remaining.has_value());
        EXPECT_EQ(outcome.remaining->rfind(L"Only: ", 0), 0u) << *outcome.remaining;
        EXPECT_FALSE(outcome.idle);
        EXPECT_EQ(outcome.fire, std::nullopt);
        EXPECT_EQ(asked, 0);
    }
}

}  // namespace
}  // namespace morvane
