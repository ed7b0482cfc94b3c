// The next occurrence of a routine's time on its days, as the local clock
// reads it, and what a routine becomes at start.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "common/date_time.h"
#include "schedule/repeat_rules.h"
#include "zoned_clock.h"

namespace morvane {
namespace {

// Picks the clock a table row runs under. ClockIn turns the choice into offsets from UTC and the
// moment they change.
enum class Zone { Utc, SpringForward, FallBack, NewYorkSpringForward, NewYorkFallBack };

// Central European rules: in 2024 the clocks went forward at 02:00 on 31
// March and back at 03:00 on 27 October. New York's, behind UTC: in 2026
// they go forward at 02:00 on 8 March and back at 02:00 on 1 November.
ZonedClock ClockIn(Zone zone)
{
    // The change is given as a UTC moment, so the local hour has to be converted with the offset
    // in force before it. 02:00 on 31 March at one hour ahead is 01:00 UTC, and 02:00 in New York
    // on 8 March at five hours behind is 07:00 UTC. Zone::Utc leaves the clock as it was
    // constructed.
    ZonedClock clock;
    if (zone == Zone::SpringForward) {
        clock.offsetBefore = kHour;
        clock.offsetAfter = 2 * kHour;
        clock.changeAt = WallMs(At(2024, 3, 31, 1));
    } else if (zone == Zone::FallBack) {
        clock.offsetBefore = 2 * kHour;
        clock.offsetAfter = kHour;
        clock.changeAt = WallMs(At(2024, 10, 27, 1));
    } else if (zone == Zone::NewYorkSpringForward) {
        clock.offsetBefore = -5 * kHour;
        clock.offsetAfter = -4 * kHour;
        clock.changeAt = WallMs(At(2026, 3, 8, 7));
    } else if (zone == Zone::NewYorkFallBack) {
        clock.offsetBefore = -4 * kHour;
        clock.offsetAfter = -5 * kHour;
        clock.changeAt = WallMs(At(2026, 11, 1, 6));
    }
    return clock;
}

// The clock set to read a local time; in a repeated hour, on its second pass
// when asked.
ZonedClock Reading(Zone zone, DateTime local, bool secondPass = false)
{
    ZonedClock clock = ClockIn(zone);
    // A local time in the repeated hour stands for two UTC moments. 02:10 on 27 October 2024 is
    // 00:10 UTC on the first pass and 01:10 UTC on the second. A time that occurs once gives the
    // same clock whichever pass is asked for.
    const UtcMoments at = clock.ToUtc(WallMs(local)).value();
    clock.utc = static_cast<double>(secondPass ? at.last : at.first);
    return clock;
}

// Asks for the next occurrence without naming a rule for the repeated hour, so the tables that go
// through here also fix what the default rule does. An absent result becomes "none", which lets a
// row expect it like any other key.
std::wstring NextKey(Repeat repeat, TimeOfDay time, const ZonedClock& clock)
{
    const auto next = NextRepeatOccurrence(repeat, time, clock.Now(), clock.NowUtc(), clock);
    if (!next)
        return L"none";
    // The result carries its date next to its moment. Checking here that the two agree covers
    // every row that yields an occurrence.
    EXPECT_EQ(next->date, DecodeDate(next->moment));
    return SecondKey(next->moment);
}

}  // namespace

TEST(RepeatRulesTest, StoredValuesOutsideTheChoicesReadAsOnce)
{
    // 0 to 3 are the stored choices. The rows just outside them, -1 and 4, and a far one fall back
    // to Once instead of failing.
    const struct {
        int stored;
        Repeat expected;
    } cases[] = {
        {0, Repeat::Once}, {1, Repeat::EveryDay}, {2, Repeat::Weekdays}, {3, Repeat::Weekend},
        {4, Repeat::Once}, {-1, Repeat::Once},    {1000, Repeat::Once},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RepeatFromStored(c.stored), c.expected) << c.stored;
}

// The occurrence is the first allowed day whose time is still ahead. For weekdays at 7:30, Friday
// 15 March 2024 at 7:00 gives the same day, while 8:00 passes over Saturday and Sunday to Monday
// the 18th. Once behaves like every day here: today if the time is still to come, otherwise
// tomorrow.
TEST(RepeatRulesTest, EachChoiceAcrossWeeksMonthAndYearEnds)
{
    // 10 March 2024 was a Sunday, 31 December 2021 a Friday.
    const struct {
        Repeat repeat;
        // Milliseconds count on the near side only: 22:29:59.999 still has 22:30 ahead of it,
        // while 22:30:00.000 and 22:30:00.400 both move on to the next day.
        DateTime now;
        TimeOfDay time;
        // The local time in SecondKey form, which does not pad month, day or time, or "none" when
        // there is no occurrence to give.
        const wchar_t* expected;
    } cases[] = {
        {Repeat::Once, At(2024, 3, 10, 10), {22, 30}, L"2024-3-10-22-30-0"},
        {Repeat::Once, At(2024, 3, 10, 23), {22, 0}, L"2024-3-11-22-0-0"},
        {Repeat::EveryDay, At(2024, 3, 10, 22, 29, 59, 999), {22, 30}, L"2024-3-10-22-30-0"},
        // In its own second it has come: the next is a day on.
        {Repeat::EveryDay, At(2024, 3, 10, 22, 30), {22, 30}, L"2024-3-11-22-30-0"},
        {Repeat::EveryDay, At(2024, 3, 10, 22, 30, 0, 400), {22, 30}, L"2024-3-11-22-30-0"},
        {Repeat::EveryDay, At(2024, 2, 28, 12), {11, 0}, L"2024-2-29-11-0-0"},
        {Repeat::EveryDay, At(2023, 2, 28, 12), {11, 0}, L"2023-3-1-11-0-0"},
        {Repeat::EveryDay, At(2023, 12, 31, 23, 30), {23, 0}, L"2024-1-1-23-0-0"},
        {Repeat::Weekdays, At(2024, 3, 15, 7), {7, 30}, L"2024-3-15-7-30-0"},
        {Repeat::Weekdays, At(2024, 3, 15, 8), {7, 30}, L"2024-3-18-7-30-0"},
        {Repeat::Weekdays, At(2024, 3, 16, 6), {7, 30}, L"2024-3-18-7-30-0"},
        {Repeat::Weekdays, At(2024, 3, 17, 23, 59), {0, 0}, L"2024-3-18-0-0-0"},
        {Repeat::Weekdays, At(2024, 3, 18, 7, 31), {7, 30}, L"2024-3-19-7-30-0"},
        {Repeat::Weekdays, At(2021, 12, 31, 12), {8, 0}, L"2022-1-3-8-0-0"},
        {Repeat::Weekend, At(2024, 3, 11, 12), {9, 0}, L"2024-3-16-9-0-0"},
        {Repeat::Weekend, At(2024, 3, 16, 10), {9, 0}, L"2024-3-17-9-0-0"},
        {Repeat::Weekend, At(2024, 3, 17, 10), {9, 0}, L"2024-3-23-9-0-0"},
        {Repeat::Weekend, At(2024, 5, 31, 23), {9, 0}, L"2024-6-1-9-0-0"},
        {Repeat::Weekend, At(2021, 12, 31, 12), {0, 0}, L"2022-1-1-0-0-0"},
        // Before 1899-12-30 (a Saturday) the days still count the right way.
        {Repeat::Weekend, At(1899, 12, 25, 12), {9, 0}, L"1899-12-30-9-0-0"},
        // Nothing beyond the calendar (31 December 9999 is a Friday), nor for a time that is none.
        {Repeat::EveryDay, At(9999, 12, 31, 22), {23, 0}, L"9999-12-31-23-0-0"},
        {Repeat::EveryDay, At(9999, 12, 31, 23), {22, 0}, L"none"},
        {Repeat::Weekend, At(9999, 12, 27, 12), {9, 0}, L"none"},
        {Repeat::EveryDay, At(2024, 3, 10), {24, 0}, L"none"},
    };
    for (const auto& c : cases) {
        // The number of the repeat choice and the time of the reading identify the row, since
        // these cases have no names.
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.repeat) << " " << SecondKey(c.now));
        EXPECT_EQ(NextKey(c.repeat, c.time, Reading(Zone::Utc, c.now)), c.expected);
    }
}

// The wall clock time stays the same across a change while its distance from UTC moves. 23:00 is
// 22:00 UTC on 30 March 2024 and 21:00 UTC a day later. A time inside the gap falls at the jump
// itself, so 02:30 on 31 March lies at 01:00 UTC, though the key still reads 2:30.
TEST(RepeatRulesTest, LocalWallClockTimeAcrossDaylightSavingChanges)
{
    const struct {
        const char* name;
        Zone zone;
        DateTime now;
        // Matters only when now lies in the repeated hour, where the local reading alone cannot
        // tell which of the two passes the clock is in.
        bool secondPass;
        TimeOfDay time;
        const wchar_t* expected;
        // Where the occurrence lies on the UTC time line, as a UTC reading.
        DateTime expectedUtc;
    } cases[] = {
        {"the hour stays after the change",
         Zone::SpringForward,
         At(2024, 3, 30, 23, 30),
         false,
         {23, 0},
         L"2024-3-31-23-0-0",
         At(2024, 3, 31, 21)},
        {"the hour stays before the change",
         Zone::SpringForward,
         At(2024, 3, 29, 23, 30),
         false,
         {23, 0},
         L"2024-3-30-23-0-0",
         At(2024, 3, 30, 22)},
        {"in the gap: as the clocks jump past it",
         Zone::SpringForward,
         At(2024, 3, 30, 3),
         false,
         {2, 30},
         L"2024-3-31-2-30-0",
         At(2024, 3, 31, 1)},
        {"the gap's occurrence came as they jumped",
         Zone::SpringForward,
         At(2024, 3, 31, 3, 0, 0, 500),
         false,
         {2, 30},
         L"2024-4-1-2-30-0",
         At(2024, 4, 1, 0, 30)},
        {"in the repeated hour: its first pass",
         Zone::FallBack,
         At(2024, 10, 27, 1, 50),
         false,
         {2, 30},
         L"2024-10-27-2-30-0",
         At(2024, 10, 27, 0, 30)},
        {"after its first pass it does not come again",
         Zone::FallBack,
         At(2024, 10, 27, 2, 30, 1),
         false,
         {2, 30},
         L"2024-10-28-2-30-0",
         At(2024, 10, 28, 1, 30)},
        {"between its passes",
         Zone::FallBack,
         At(2024, 10, 27, 2, 10),
         true,
         {2, 30},
         L"2024-10-28-2-30-0",
         At(2024, 10, 28, 1, 30)},
        {"after the repeated hour, the same day",
         Zone::FallBack,
         At(2024, 10, 27, 2, 40),
         true,
         {23, 0},
         L"2024-10-27-23-0-0",
         At(2024, 10, 27, 22)},
        {"behind UTC, in the gap: as the clocks jump past it",
         Zone::NewYorkSpringForward,
         At(2026, 3, 7, 3),
         false,
         {2, 30},
         L"2026-3-8-2-30-0",
         At(2026, 3, 8, 7)},
        {"behind UTC, in the repeated hour: its first pass",
         Zone::NewYorkFallBack,
         At(2026, 11, 1, 0, 50),
         false,
         {1, 30},
         L"2026-11-1-1-30-0",
         At(2026, 11, 1, 5, 30)},
        {"behind UTC, between its passes",
         Zone::NewYorkFallBack,
         At(2026, 11, 1, 1, 10),
         true,
         {1, 30},
         L"2026-11-2-1-30-0",
         At(2026, 11, 2, 6, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock supplies the local reading, the UTC moment and the conversion between them, so
        // the three arguments taken from it below cannot disagree.
        const ZonedClock clock = Reading(c.zone, c.now, c.secondPass);
        EXPECT_EQ(NextKey(Repeat::EveryDay, c.time, clock), c.expected);
        const auto next = NextRepeatOccurrence(Repeat::EveryDay, c.time, clock.Now(), clock.NowUtc(), clock);
        // Stops the test before an empty result is dereferenced. The comparison above would
        // already have reported "none" for it.
        ASSERT_TRUE(next.has_value());
        // The key shows the local reading only, which is the same for both passes of a repeated
        // hour. Comparing UTC moments shows that the first pass is meant: 02:30 on 27 October 2024
        // has to be 00:30 UTC and not 01:30.
        EXPECT_EQ(clock.ToUtc(WallMs(next->moment))->first, WallMs(c.expectedUtc));
    }
}

// A routine armed by Start takes the time the first time the clock shows it,
// as a one-off task does: after the first pass of a repeated hour, its second
// pass that day. Coming round, or kept from the last run, it counts at the
// first pass only, so that it never fires twice in one day.
TEST(RepeatRulesTest, ARepeatedHourCountsAtItsFirstPassOrAtItsFirstShowing)
{
    // The rules part ways only while the second pass is still ahead and the first is gone. At
    // 02:10 on the second pass it is 01:10 UTC: the first 02:30 was at 00:30 UTC, the second comes
    // at 01:30 UTC. FirstPass therefore moves on to 28 October, and FirstShowing stays on the
    // 27th. The rows before the first pass, after the second, and with an hour that comes once
    // expect the same answer from both.
    const struct {
        const char* name;
        Zone zone;
        DateTime now;
        bool secondPass;
        TimeOfDay time;
        // Expected under RepeatedHour::FirstPass, the rule for a routine that comes round or was
        // kept from the last run.
        const wchar_t* firstPass;
        // Expected under RepeatedHour::FirstShowing, the rule for a routine the user has just
        // armed.
        const wchar_t* firstShowing;
    } cases[] = {
        {"between its passes",
         Zone::FallBack,
         At(2024, 10, 27, 2, 10),
         true,
         {2, 30},
         L"2024-10-28-2-30-0",
         L"2024-10-27-2-30-0"},
        {"after the first pass, before the change",
         Zone::FallBack,
         At(2024, 10, 27, 2, 40),
         false,
         {2, 30},
         L"2024-10-28-2-30-0",
         L"2024-10-27-2-30-0"},
        {"after the second pass",
         Zone::FallBack,
         At(2024, 10, 27, 2, 40),
         true,
         {2, 30},
         L"2024-10-28-2-30-0",
         L"2024-10-28-2-30-0"},
        {"before the first pass",
         Zone::FallBack,
         At(2024, 10, 27, 1, 50),
         false,
         {2, 30},
         L"2024-10-27-2-30-0",
         L"2024-10-27-2-30-0"},
        {"behind UTC, between its passes",
         Zone::NewYorkFallBack,
         At(2026, 11, 1, 1, 10),
         true,
         {1, 30},
         L"2026-11-2-1-30-0",
         L"2026-11-1-1-30-0"},
        {"an hour that comes once",
         Zone::SpringForward,
         At(2024, 3, 30, 23, 30),
         false,
         {23, 45},
         L"2024-3-30-23-45-0",
         L"2024-3-30-23-45-0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZonedClock clock = Reading(c.zone, c.now, c.secondPass);
        // Both rules run against the same clock reading, so a difference between their results can
        // come from the rule alone.
        for (const auto& [rule, expected] :
             {std::pair{RepeatedHour::FirstPass, c.firstPass}, std::pair{RepeatedHour::FirstShowing, c.firstShowing}}) {
            const auto next = NextRepeatOccurrence(Repeat::EveryDay, c.time, clock.Now(), clock.NowUtc(), clock, rule);
            // A fatal check, because the next line dereferences the result. It ends the whole
            // test, later rows included.
            ASSERT_TRUE(next.has_value());
            EXPECT_EQ(SecondKey(next->moment), expected)
                << (rule == RepeatedHour::FirstPass ? "first pass" : "showing");
        }
    }
}

// A time that passed while the program was not running is dropped, not made up for. On Monday 11
// March 2024 at 9:00, a weekday routine for 7:00 waits for Tuesday, and on Monday the 18th a
// weekend routine waits for Saturday the 23rd. A one-off task gives nothing at all, even with its
// time still an hour ahead.
TEST(RepeatRulesTest, AtStartARoutineTakesTheNextOccurrenceAheadAndNeverAMissedOne)
{
    const struct {
        const char* name;
        Repeat repeat;
        DateTime now;
        TimeOfDay time;
        const wchar_t* expected;
    } cases[] = {
        {"a one-off task is not kept", Repeat::Once, At(2024, 3, 11, 6), {7, 0}, L"none"},
        {"still ahead today", Repeat::EveryDay, At(2024, 3, 11, 22, 59, 59), {23, 0}, L"2024-3-11-23-0-0"},
        // Within the catch-up it may be the very occurrence that ended the last session.
        {"begun a moment ago", Repeat::EveryDay, At(2024, 3, 11, 23, 0, 3), {23, 0}, L"2024-3-12-23-0-0"},
        {"off all Monday: Tuesday's", Repeat::Weekdays, At(2024, 3, 11, 9), {7, 0}, L"2024-3-12-7-0-0"},
        {"off all weekend: Saturday's next week", Repeat::Weekend, At(2024, 3, 18, 9), {7, 0}, L"2024-3-23-7-0-0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZonedClock clock = Reading(Zone::Utc, c.now);
        // RoutineAtStart takes the clock itself, not separate readings, and its empty result means
        // that there is no routine to carry on with.
        const auto next = RoutineAtStart(c.repeat, c.time, clock);
        EXPECT_EQ(next ? SecondKey(next->moment) : L"none", c.expected);
    }
}

}  // namespace morvane
