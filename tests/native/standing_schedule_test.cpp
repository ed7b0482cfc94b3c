// The standing schedule's entries: their days and lines as set.ini and the
// command line write them, where their next occurrence lies, and which
// operation wins when two come due together.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/date_time.h"
#include "schedule/standing_schedule.h"
#include "zoned_clock.h"

namespace morvane {
namespace {

// Days are numbered from Sunday as 0 to Saturday as 6, and each has its own bit. Sets are joined
// with | and a day is taken out with & ~.
constexpr DaySet kSunday = DayBit(0), kMonday = DayBit(1), kWednesday = DayBit(3), kFriday = DayBit(5),
                 kSaturday = DayBit(6);

// Makes wide text fit for a trace message. Printable ASCII is kept, and anything else, such as a
// tab or a full-width letter, becomes a question mark, so the cast to char never has to shorten a
// character.
std::string Shown(std::wstring_view text)
{
    std::string shown;
    for (const wchar_t c : text)
        shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    return shown;
}

// Local time is UTC unless a zone is set.
ZonedClock Reading(DateTime local)
{
    // The two offsets and the change are left as constructed, so the same number serves as the
    // local and the UTC time in milliseconds.
    ZonedClock clock;
    clock.utc = static_cast<double>(WallMs(local));
    return clock;
}

// Gives the occurrence as a local key, or "none", and checks on the way that the returned date is
// the day of the returned moment.
std::wstring NextKey(const ScheduleEntry& entry, const ZonedClock& clock)
{
    const auto next = NextEntryOccurrence(entry, clock.Now(), clock.NowUtc(), clock);
    if (!next)
        return L"none";
    EXPECT_EQ(next->date, DecodeDate(next->moment));
    return SecondKey(next->moment);
}

}  // namespace

// DaysWord writes a single form for each set, and ParseDays accepts that form and several looser
// ones. Whole groups get a word, other sets a list from Monday on, so every day but Sunday is
// written as six names and not as a range.
TEST(StandingScheduleTest, DaysWordsBothWays)
{
    const struct {
        DaySet days;
        const wchar_t* word;
    } cases[] = {
        {kEveryDay, L"daily"},
        {kMondayToFriday, L"mon-fri"},
        {kSaturdayAndSunday, L"weekend"},
        {kMonday | kWednesday | kFriday, L"mon,wed,fri"},
        // Monday first: Sunday ends the week.
        {kSunday | kMonday, L"mon,sun"},
        {kSaturday, L"sat"},
        {kEveryDay & ~kSunday, L"mon,tue,wed,thu,fri,sat"},
        {kNoDays, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Shown(c.word));
        EXPECT_EQ(DaysWord(c.days), c.word);
        // The empty set is the one that does not come back: it is written as empty text, and empty
        // text is refused when read.
        EXPECT_EQ(ParseDays(c.word), c.days == kNoDays ? std::nullopt : std::optional(c.days));
    }
    // The sets are plain numbers, so counting from 1 up to kEveryDay tries each non-empty one.
    // Zero, the empty set, is left out because it cannot be read back.
    for (DaySet days = 1; days <= kEveryDay; ++days)
        EXPECT_EQ(ParseDays(DaysWord(days)), days) << days;

    // Letter case and blanks around names do not matter, and naming a day twice is harmless. A
    // range includes both ends and may run over the end of the week: fri-mon is Friday, Saturday,
    // Sunday and Monday, and sun-sat is the whole week. Group words stand alone, so daily,mon is
    // refused, and so is an empty item, as in mon,,fri.
    const struct {
        const wchar_t* text;
        std::optional<DaySet> days;
    } read[] = {
        {L"Weekdays", kMondayToFriday},
        {L"DAILY", kEveryDay},
        {L" weekend\t", kSaturdayAndSunday},
        {L"Mon, Wed ,fri", kMonday | kWednesday | kFriday},
        {L"fri-mon", kFriday | kSaturday | kSunday | kMonday},
        {L"sat-sun", kSaturdayAndSunday},
        {L"wed-wed", kWednesday},
        {L"mon-fri,sun", kMondayToFriday | kSunday},
        {L"mon,mon", kMonday},
        {L"sun-sat", kEveryDay},
        {L"", std::nullopt},
        {L" ", std::nullopt},
        {L",", std::nullopt},
        {L"mon,", std::nullopt},
        {L",mon", std::nullopt},
        {L"mon,,fri", std::nullopt},
        {L"monday", std::nullopt},
        {L"mo", std::nullopt},
        {L"mon-", std::nullopt},
        {L"-fri", std::nullopt},
        {L"mon-tue-wed", std::nullopt},
        {L"mon fri", std::nullopt},
        {L"daily,mon", std::nullopt},
        {L"weekday", std::nullopt},
        {L"m\u00F6n", std::nullopt},
        {L"\uFF4D\uFF4F\uFF4E", std::nullopt},  // full-width letters
    };
    for (const auto& c : read) {
        SCOPED_TRACE(Shown(c.text));
        EXPECT_EQ(ParseDays(c.text), c.days);
    }
    // The length of 4 keeps the null as part of the text. Passed as a plain literal, the text
    // would end at the null and read as a valid "mon".
    EXPECT_EQ(ParseDays(std::wstring(L"mon\0", 4)), std::nullopt);
}

TEST(StandingScheduleTest, LinesThatReadAndLinesThatDoNot)
{
    // The fields left alone here are tested as well: the expected line starts with "on", and for
    // the entries that set no operation it says shutdown.
    ScheduleEntry weekdays;
    weekdays.days = kMondayToFriday;
    weekdays.time = {23, 0};
    weekdays.wake = true;
    ScheduleEntry skipped;
    skipped.on = false;
    skipped.days = kMonday | kFriday;
    skipped.time = {7, 5};
    skipped.operation = PowerOperation::CloseMonitor;
    // An entry keeps at most one skipped date, written at the end of its line after the word skip.
    skipped.skipped = CivilDate{2026, 12, 18};
    ScheduleEntry early;
    early.days = kSaturday;
    early.time = {0, 0};
    early.operation = PowerOperation::Hibernation;
    // The earliest date of the calendar shows that the year is padded to four digits, as
    // 0001-01-01.
    early.skipped = CivilDate{1, 1, 1};

    // The form EntryLine writes: on or off first, two-digit hours and minutes, wake only when it
    // is set, skip and its date last. Set.ini lines in this form must read back to an equal entry.
    const struct {
        ScheduleEntry entry;
        const wchar_t* line;
    } written[] = {
        {weekdays, L"on mon-fri 23:00 shutdown wake"},
        {skipped, L"off mon,fri 07:05 monitoroff skip 2026-12-18"},
        {early, L"on sat 00:00 hibernate skip 0001-01-01"},
    };
    for (const auto& c : written) {
        SCOPED_TRACE(Shown(c.line));
        EXPECT_EQ(EntryLine(c.entry), c.line);
        EXPECT_EQ(ParseEntryLine(c.line), c.entry);
    }
    // Every operation, and every day set, comes back.
    for (int operation = 0; operation < kPowerOperationCount; ++operation) {
        // The step of 9 is odd, so days switches between odd and even, and wake with it: 1 is
        // without wake, 10 with, 19 without. The on flag follows the operation number in the same
        // way.
        for (DaySet days = 1; days <= kEveryDay; days += 9) {
            // The operation number doubles as the hour, which gives each operation its own time.
            // This holds only while there are at most 24 operations, since an hour of 24 is
            // refused.
            ScheduleEntry entry{.on = operation % 2 == 0,
                                .days = days,
                                .time = {operation, 59},
                                .operation = static_cast<PowerOperation>(operation),
                                .wake = days % 2 == 0};
            EXPECT_EQ(ParseEntryLine(EntryLine(entry)), entry) << Shown(EntryLine(entry));
        }
    }

    const struct {
        // A std::wstring, not a pointer, so that a line can contain a null and still go on. In the
        // row of length 31, 25 characters come before the null and 5 after it, and the whole line
        // must be refused instead of being cut at the null.
        std::wstring line;
        // What the parser is lenient about: letter case, runs of blanks and tabs, a missing on,
        // and a one-digit hour. The order of the words is fixed, so wake after the skip date is
        // refused, as is a word given twice. Dates must exist, which rules out 30 February, and
        // digits must be ASCII.
        std::optional<ScheduleEntry> entry;
    } read[] = {
        {L"  ON\tMon-Fri   23:00 SHUTDOWN  Wake ", weekdays},
        {L"mon-fri 23:00 shutdown wake", weekdays},
        {L"off mon,fri 7:05 monitoroff skip 2026-12-18", skipped},
        {L"on weekend 23:00 restart",
         ScheduleEntry{.days = kSaturdayAndSunday, .time = {23, 0}, .operation = PowerOperation::Restart}},
        {L"", std::nullopt},
        {L"on", std::nullopt},
        {L"on mon-fri 23:00", std::nullopt},
        {L"on mon-fri shutdown", std::nullopt},
        {L"on mon-fri 24:00 shutdown", std::nullopt},
        {L"on mon-fri 7:60 shutdown", std::nullopt},
        {L"on mon-fri 7 shutdown", std::nullopt},
        {L"on mon-fri 007:00 shutdown", std::nullopt},
        {L"on mon-fri -1:00 shutdown", std::nullopt},
        {L"on mon-fri 23:00 reboot", std::nullopt},
        {L"on nodays 23:00 shutdown", std::nullopt},
        {L"on mon-fri 23:00 shutdown wake wake", std::nullopt},
        {L"on mon-fri 23:00 shutdown skip", std::nullopt},
        {L"on mon-fri 23:00 shutdown skip 2026-02-30", std::nullopt},
        {L"on mon-fri 23:00 shutdown skip 10000-01-01", std::nullopt},
        {L"on mon-fri 23:00 shutdown skip 2026-12-18 wake", std::nullopt},
        {L"on mon-fri 23:00 shutdown extra", std::nullopt},
        {L"on on mon-fri 23:00 shutdown", std::nullopt},
        {L"on off mon-fri 23:00 shutdown", std::nullopt},
        {L"wake on mon-fri 23:00 shutdown", std::nullopt},
        {L"on mon-fri 23:00 shutdown\r\n", std::nullopt},
        {std::wstring(L"on mon-fri 23:00 shutdown\0 wake", 31), std::nullopt},
        {L"on mon-fri \uFF12\uFF13:00 shutdown", std::nullopt},  // full-width digits
        {L"on mon-fri \u0663:00 shutdown", std::nullopt},        // an Arabic-Indic three
        {L"on mon-fri 23:00 shutdown " + std::wstring(100000, L'x'), std::nullopt},
        {std::wstring(100000, L' '), std::nullopt},
        {L"on mon-fri 99999999999999999999:00 shutdown", std::nullopt},
    };
    for (const auto& c : read) {
        // Two of the lines are 100000 characters or longer, so only the first 60 go into the
        // trace.
        SCOPED_TRACE(Shown(c.line.substr(0, 60)));
        EXPECT_EQ(ParseEntryLine(c.line), c.entry);
    }
}

// The search takes the first of the entry's days whose time is still ahead, then passes over the
// skipped date if that is the day it found. For a one-day entry this can reach a fortnight: on
// Monday 14 December 2026 at 8:00 the 7:00 has passed, the 21st is skipped, and the 28th is the
// answer.
TEST(StandingScheduleTest, NextOccurrenceOnTheEntrysDaysPastASkippedOne)
{
    // 14 December 2026 is a Monday; 31 December 2021 was a Friday.
    const struct {
        const char* name;
        DaySet days;
        TimeOfDay time;
        DateTime now;
        // Compared as a date, so it has an effect only when it names the day that would otherwise
        // be next. A skip for Tuesday leaves a Monday and Wednesday entry as it is.
        std::optional<CivilDate> skipped;
        const wchar_t* expected;
    } cases[] = {
        {"later today", kMonday | kWednesday, {23, 0}, At(2026, 12, 14, 22), {}, L"2026-12-14-23-0-0"},
        {"today's has come", kMonday | kWednesday, {23, 0}, At(2026, 12, 14, 23), {}, L"2026-12-16-23-0-0"},
        {"across the week's end", kMonday | kWednesday, {7, 0}, At(2026, 12, 17, 8), {}, L"2026-12-21-7-0-0"},
        {"a day a week, today's passed", kMonday, {7, 0}, At(2026, 12, 14, 8), {}, L"2026-12-21-7-0-0"},
        {"Sunday alone", kSunday, {0, 0}, At(2026, 12, 14), {}, L"2026-12-20-0-0-0"},
        {"across the month's end", kFriday, {9, 0}, At(2026, 11, 28, 9), {}, L"2026-12-4-9-0-0"},
        {"across the year's end", kMonday, {8, 0}, At(2021, 12, 31, 12), {}, L"2022-1-3-8-0-0"},
        {"into a leap day", kEveryDay & ~kWednesday, {6, 0}, At(2024, 2, 28, 7), {}, L"2024-2-29-6-0-0"},
        {"the skipped one today",
         kMonday | kWednesday,
         {23, 0},
         At(2026, 12, 14, 22),
         CivilDate{2026, 12, 14},
         L"2026-12-16-23-0-0"},
        {"a skip already past changes nothing",
         kMonday | kWednesday,
         {23, 0},
         At(2026, 12, 15),
         CivilDate{2026, 12, 14},
         L"2026-12-16-23-0-0"},
        {"a skip on another day changes nothing",
         kMonday | kWednesday,
         {23, 0},
         At(2026, 12, 14, 22),
         CivilDate{2026, 12, 15},
         L"2026-12-14-23-0-0"},
        // Today's passed, next week's skipped: the one a fortnight on.
        {"a one-day entry skipped: two weeks on",
         kMonday,
         {7, 0},
         At(2026, 12, 14, 8),
         CivilDate{2026, 12, 21},
         L"2026-12-28-7-0-0"},
        {"every day, tomorrow's skipped",
         kEveryDay,
         {7, 0},
         At(2026, 12, 31, 8),
         CivilDate{2027, 1, 1},
         L"2027-1-2-7-0-0"},
        {"no days", kNoDays, {7, 0}, At(2026, 12, 14), {}, L"none"},
        {"a time that is none", kEveryDay, {24, 0}, At(2026, 12, 14), {}, L"none"},
        // 31 December 9999 is a Friday.
        {"the calendar's last day", kFriday, {23, 0}, At(9999, 12, 31, 22), {}, L"9999-12-31-23-0-0"},
        {"nothing beyond the calendar", kFriday, {23, 0}, At(9999, 12, 31, 22), CivilDate{9999, 12, 31}, L"none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScheduleEntry entry{.days = c.days, .time = c.time, .skipped = c.skipped};
        EXPECT_EQ(NextKey(entry, Reading(c.now)), c.expected);
        // Whether the entry is on does not count here.
        ScheduleEntry off = entry;
        // The same answer is expected for an entry that is off, so a caller that must leave such
        // entries out has to test the flag itself.
        off.on = false;
        EXPECT_EQ(NextKey(off, Reading(c.now)), c.expected);
    }
}

// The rules of a routine's occurrence hold for an entry's: Central European
// time, whose clocks went forward at 02:00 on Sunday 31 March 2024 and back at
// 03:00 on Sunday 27 October 2024.
TEST(StandingScheduleTest, DaylightSavingDaysAsARoutineTakesThem)
{
    // One hour ahead of UTC before the change and two after. 02:00 local time is 01:00 UTC, so
    // local times from 02:00 up to 03:00 are missing on that day.
    ZonedClock spring;
    spring.offsetBefore = kHour;
    spring.offsetAfter = 2 * kHour;
    spring.changeAt = WallMs(At(2024, 3, 31, 1));
    // Two hours ahead before the change and one after. 03:00 local time is again 01:00 UTC, and
    // the hour from 02:00 is shown twice.
    ZonedClock autumn;
    autumn.offsetBefore = 2 * kHour;
    autumn.offsetAfter = kHour;
    autumn.changeAt = WallMs(At(2024, 10, 27, 1));
    const struct {
        const char* name;
        ZonedClock zone;
        DateTime now;
        bool secondPass;
        // The row between the passes includes Monday, so that its answer lies one day on. With
        // Sunday alone it would be a week away.
        DaySet days;
        TimeOfDay time;
        std::optional<CivilDate> skipped;
        const wchar_t* expected;
        DateTime expectedUtc;
    } cases[] = {
        {"in the gap: as the clocks jump past it",
         spring,
         At(2024, 3, 30, 3),
         false,
         kSunday,
         {2, 30},
         {},
         L"2024-3-31-2-30-0",
         At(2024, 3, 31, 1)},
        {"the gap's day skipped: a week on",
         spring,
         At(2024, 3, 30, 3),
         false,
         kSunday,
         {2, 30},
         CivilDate{2024, 3, 31},
         L"2024-4-7-2-30-0",
         At(2024, 4, 7, 0, 30)},
        {"in the repeated hour: its first pass",
         autumn,
         At(2024, 10, 27, 1, 50),
         false,
         kSunday,
         {2, 30},
         {},
         L"2024-10-27-2-30-0",
         At(2024, 10, 27, 0, 30)},
        {"between its passes: not again that day",
         autumn,
         At(2024, 10, 27, 2, 10),
         true,
         kSunday | kMonday,
         {2, 30},
         {},
         L"2024-10-28-2-30-0",
         At(2024, 10, 28, 1, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table holds only the offsets and the change. The current time is set on a copy,
        // because it depends on the row's reading and on the pass.
        ZonedClock clock = c.zone;
        const UtcMoments at = clock.ToUtc(WallMs(c.now)).value();
        // The local reading alone is ambiguous in the repeated hour: 02:10 on 27 October is 00:10
        // UTC on the first pass and 01:10 UTC on the second.
        clock.utc = static_cast<double>(c.secondPass ? at.last : at.first);
        const ScheduleEntry entry{.days = c.days, .time = c.time, .skipped = c.skipped};
        const auto next = NextEntryOccurrence(entry, clock.Now(), clock.NowUtc(), clock);
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(SecondKey(next->moment), c.expected);
        // Tells the passes apart, which the local key cannot do, and places the time in the gap at
        // the jump: 02:30 on 31 March is 01:00 UTC.
        EXPECT_EQ(clock.ToUtc(WallMs(next->moment))->first, WallMs(c.expectedUtc));
    }
}

TEST(StandingScheduleTest, TheStrongerOperationWinsWhicheverComesFirst)
{
    using enum PowerOperation;
    // Ordered from strongest to weakest. The order is the rule under test and does not depend on
    // the numbers of the enum.
    const PowerOperation order[] = {Shutdown, Restart, Hibernation, Sleep, LogOff, Lock, CloseMonitor};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        for (std::size_t j = 0; j < std::size(order); ++j) {
            // The lower index is the stronger operation. For Restart at 1 and LogOff at 4 it is
            // Restart, whichever argument comes first, and an operation paired with itself gives
            // itself.
            const PowerOperation expected = order[std::min(i, j)];
            EXPECT_EQ(Stronger(order[i], order[j]), expected) << i << " " << j;
        }
    }
}

// Sets that have a phrase of their own use it whatever day the week starts on. Other sets are
// listed by name, beginning at the user's first day and wrapping round.
TEST(StandingScheduleTest, DaysAsTheListShowsThemInTheUsersWeek)
{
    // The names are indexed by day number with Sunday at 0, and the second member is the number of
    // the day the week starts on, here Monday.
    const WeekNames week{{L"Su", L"Mo", L"Tu", L"We", L"Th", L"Fr", L"Sa"}, 1};
    WeekNames sundayFirst = week;
    sundayFirst.firstDay = 0;
    WeekNames saturdayFirst = week;
    // Starting at 6, the list goes on with 0 and 1, so Saturday, Sunday and Monday come before
    // Friday.
    saturdayFirst.firstDay = 6;
    const struct {
        DaySet days;
        // A reference to one of the three objects above, which therefore have to outlive the
        // table.
        const WeekNames& names;
        const wchar_t* expected;
    } cases[] = {
        {kEveryDay, week, L"Every day"},
        {kMondayToFriday, sundayFirst, L"Monday to Friday"},
        {kSaturdayAndSunday, week, L"Saturday and Sunday"},
        {kMonday | kWednesday | kFriday, week, L"Mo, We, Fr"},
        {kSunday | kMonday, week, L"Mo, Su"},
        {kSunday | kMonday, sundayFirst, L"Su, Mo"},
        {kSunday | kMonday | kFriday | kSaturday, saturdayFirst, L"Sa, Su, Mo, Fr"},
        {kWednesday, week, L"We"},
        {kNoDays, week, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Shown(c.expected));
        EXPECT_EQ(DaysText(c.days, c.names), c.expected);
    }

    // A translation replaces the phrases and the way a list is joined, while the day names still
    // come from WeekNames. In the list pattern {days} stands for the list so far and {day} for the
    // next name, so three days need the pattern twice.
    TextCatalogue japanese;
    // Fatal, since the texts expected below depend on the catalogue having accepted both entries.
    ASSERT_TRUE(japanese.Take(L"Text.DaysList", L"{days}\u3001{day}"));
    ASSERT_TRUE(japanese.Take(L"Text.DaysEveryDay", L"\u6BCE\u65E5"));
    EXPECT_EQ(DaysText(kMonday | kWednesday | kFriday, week, japanese), L"Mo\u3001We\u3001Fr");
    EXPECT_EQ(DaysText(kEveryDay, week, japanese), L"\u6BCE\u65E5");
}

TEST(StandingScheduleTest, DaysOfARoutinesRepeat)
{
    // A one-off task names no days of its own, so it maps to every day and not to the empty set,
    // which would have no next occurrence.
    EXPECT_EQ(DaysOf(Repeat::Once), kEveryDay);
    EXPECT_EQ(DaysOf(Repeat::EveryDay), kEveryDay);
    EXPECT_EQ(DaysOf(Repeat::Weekdays), kMondayToFriday);
    EXPECT_EQ(DaysOf(Repeat::Weekend), kSaturdayAndSunday);
}

}  // namespace morvane
