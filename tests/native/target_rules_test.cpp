/*
 * Checks the two ways a target moment is computed: TimingTarget from a picked date with typed hour
 * and minute, CountdownTarget from the current moment, a typed count and a unit. Bad text and
 * dates outside the calendar are reported by throwing AppError, whose message the tests read
 * through ErrorText. An unknown unit is no error but gives an empty result. Good results are
 * compared as SecondKey text, which shows nothing below the second.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/app_error.h"
#include "common/date_time.h"
#include "schedule/target_rules.h"

namespace morvane {
namespace {

DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return ComposeDateTime(EncodeDate(year, month, day).value(), EncodeTime(hour, minute, second, ms).value());
}

// The text the user would see in the error box, or a marker when nothing was thrown.
std::wstring ErrorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const AppError& error) {
        // Only AppError is turned into text. Any other exception leaves this helper and fails the
        // test that called it.
        return error.Message();
    }
    return L"(no error)";
}

TEST(TimingTargetTest, PickedDateAtHourAndMinute)
{
    const struct {
        CivilDate date;
        const wchar_t* hour;
        const wchar_t* minute;
        const wchar_t* expected;
    } cases[] = {
        {{2024, 3, 10}, L"7", L"5", L"2024-3-10-7-5-0"}, {{2024, 3, 10}, L"07", L"05", L"2024-3-10-7-5-0"},
        {{2024, 3, 10}, L"0", L"0", L"2024-3-10-0-0-0"}, {{2024, 2, 29}, L"23", L"59", L"2024-2-29-23-59-0"},
        {{1850, 6, 1}, L"7", L"5", L"1850-6-1-7-5-0"},
    };
    for (const auto& c : cases) {
        for (bool withSeconds : {true, false}) {
            // The date comes from the CivilDate alone. The date text is there for error messages,
            // so "any" does no harm while the hour and minute are valid.
            const DateTime target = TimingTarget(c.date, L"any", c.hour, c.minute, withSeconds);
            EXPECT_EQ(SecondKey(target), c.expected);
            // SecondKey would hide stray milliseconds, so they are checked separately.
            EXPECT_EQ(DecodeTime(target).millisecond, 0) << c.expected;
        }
    }
}

// Hour and minute take plain digits only: a sign, a blank or a hexadecimal prefix is refused here,
// although the count of a countdown allows them. The message quotes what was typed, unchanged,
// after the date text.
TEST(TimingTargetTest, RefusedTextsNameTheWholeTimingText)
{
    const struct {
        const wchar_t* hour;
        const wchar_t* minute;
        const wchar_t* shown;
    } cases[] = {
        {L"24", L"5", L"24:5"},
        {L"7", L"60", L"7:60"},
        {L"", L"5", L":5"},
        {L"7", L"", L"7:"},
        {L"-1", L"5", L"-1:5"},
        {L"1a", L"5", L"1a:5"},
        {L" 7", L"5", L" 7:5"},
        {L"+7", L"5", L"+7:5"},
        {L"0x7", L"5", L"0x7:5"},
        {L"7", L"5.0", L"7:5.0"},
        {L"99999999999", L"0", L"99999999999:0"},
    };
    for (const auto& c : cases) {
        const std::wstring shown = L"'10/03/2024 " + std::wstring(c.shown);
        // Without the last argument seconds are on, and the quoted text ends in ":0", as in
        // '10/03/2024 24:5:0'. With false it stops at the minute.
        EXPECT_EQ(ErrorText([&] {
                      TimingTarget({2024, 3, 10}, L"10/03/2024", c.hour, c.minute);
                  }),
                  shown + L":0' is not a valid date and time");
        EXPECT_EQ(ErrorText([&] {
                      TimingTarget({2024, 3, 10}, L"10/03/2024", c.hour, c.minute, false);
                  }),
                  shown + L"' is not a valid date and time");
    }
}

struct CountdownCase {
    const wchar_t* count;
    // The position of the unit in the list: 0 minutes, 1 hours, 2 seconds, 3 days, 4 weeks, 5
    // months, 6 years.
    int unit;
    const wchar_t* expected;
};

// Units up to weeks add a fixed length, so 5 weeks from 10 March is 35 days on, 14 April. Months
// and years move the calendar date and keep the time of day: 5 months back from March 2024 is
// October 2023.
TEST(CountdownTargetTest, EachUnitForwardAndBack)
{
    const DateTime now = At(2024, 3, 10, 10);
    const CountdownCase cases[] = {
        {L"5", 0, L"2024-3-10-10-5-0"},
        {L"-5", 0, L"2024-3-10-9-55-0"},
        {L"5", 1, L"2024-3-10-15-0-0"},
        {L"-5", 1, L"2024-3-10-5-0-0"},
        {L"5", 2, L"2024-3-10-10-0-5"},
        {L"-5", 2, L"2024-3-10-9-59-55"},
        {L"5", 3, L"2024-3-15-10-0-0"},
        {L"-5", 3, L"2024-3-5-10-0-0"},
        {L"5", 4, L"2024-4-14-10-0-0"},
        {L"-5", 4, L"2024-2-4-10-0-0"},
        {L"5", 5, L"2024-8-10-10-0-0"},
        {L"-5", 5, L"2023-10-10-10-0-0"},
        {L"5", 6, L"2029-3-10-10-0-0"},
        {L"-5", 6, L"2019-3-10-10-0-0"},
        {L"90", 2, L"2024-3-10-10-1-30"},
        {L"1500", 0, L"2024-3-11-11-0-0"},
        // The count is read like any integer of the program, hexadecimal included.
        {L" +0x10", 0, L"2024-3-10-10-16-0"},
        {L"$A", 3, L"2024-3-20-10-0-0"},
    };
    for (const auto& c : cases) {
        const auto target = CountdownTarget(now, c.count, CountdownUnitAt(c.unit));
        ASSERT_TRUE(target.has_value()) << c.expected;
        EXPECT_EQ(SecondKey(*target), c.expected);
    }
}

TEST(CountdownTargetTest, CountZeroKeepsTheMomentOfStartInEveryUnit)
{
    // The 250 milliseconds show that the start is not cut to a whole second.
    const DateTime now = At(2024, 3, 10, 10, 0, 0, 250);
    for (int unit = 0; unit <= 6; ++unit)
        EXPECT_DOUBLE_EQ(CountdownTarget(now, L"0", CountdownUnitAt(unit)).value(), now) << "unit " << unit;
}

// When the new month is too short, the day drops to its last one: 31 January plus one month is 29
// February in 2024 and 28 February in 2023.
TEST(CountdownTargetTest, MonthEndsAndYearEnds)
{
    const CountdownCase cases[] = {
        {L"1", 5, L"2024-2-29-10-0-0"},
        {L"13", 5, L"2025-2-28-10-0-0"},
        {L"-11", 5, L"2023-2-28-10-0-0"},
        {L"1", 6, L"2025-1-31-10-0-0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecondKey(CountdownTarget(At(2024, 1, 31, 10), c.count, CountdownUnitAt(c.unit)).value()),
                  c.expected);
    EXPECT_EQ(SecondKey(CountdownTarget(At(2023, 1, 31, 10), L"1", CountdownUnitAt(5)).value()), L"2023-2-28-10-0-0");
    EXPECT_EQ(SecondKey(CountdownTarget(At(2023, 11, 30, 10), L"3", CountdownUnitAt(5)).value()), L"2024-2-29-10-0-0");
    // The day is only ever lowered. 29 February less three months stays on the 29th and does not
    // move to the end of November.
    EXPECT_EQ(SecondKey(CountdownTarget(At(2024, 2, 29, 10), L"-3", CountdownUnitAt(5)).value()), L"2023-11-29-10-0-0");
    EXPECT_EQ(SecondKey(CountdownTarget(At(2024, 2, 29, 10), L"1", CountdownUnitAt(6)).value()), L"2025-2-28-10-0-0");
}

TEST(CountdownTargetTest, TargetsOutsideTheCalendarAreRefused)
{
    // The calendar runs from year 1 to year 9999, and the rows step over either end in each unit.
    // The counts at the 32-bit limits must end in the same refusal and not wrap round to a date
    // that looks valid. In the last row the start itself is already outside, so even a count of 0
    // is refused.
    const DateTime lastDay = At(9999, 12, 31, 10);
    const DateTime firstDay = At(1, 1, 1, 10);
    const struct {
        DateTime now;
        const wchar_t* count;
        int unit;
    } cases[] = {
        {lastDay, L"1", 3},
        {firstDay, L"-1", 3},
        {At(9999, 12, 31, 23, 59), L"2", 0},
        {At(9999, 12, 31, 23), L"2", 1},
        {At(9999, 12, 31, 23, 59, 58), L"3", 2},
        {lastDay, L"1", 4},
        {lastDay, L"2147483647", 4},
        {lastDay, L"-2147483648", 4},
        {lastDay, L"2147483647", 3},
        {lastDay, L"2147483647", 0},
        {lastDay, L"1", 5},
        {firstDay, L"-1", 5},
        {lastDay, L"2147483647", 5},
        {lastDay, L"1", 6},
        {firstDay, L"-1", 6},
        {lastDay, L"2147483647", 6},
        {lastDay, L"-2147483648", 6},
        {lastDay + 1, L"0", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorText([&] { CountdownTarget(c.now, c.count, CountdownUnitAt(c.unit)); }),
                  L"Invalid argument to date encode")
            << c.now << " + " << c.count << " in unit " << c.unit;
}

TEST(CountdownTargetTest, TheCalendarsLastAndFirstDaysCanBeReached)
{
    EXPECT_EQ(SecondKey(CountdownTarget(At(9999, 12, 30, 10), L"1", CountdownUnitAt(3)).value()), L"9999-12-31-10-0-0");
    EXPECT_EQ(SecondKey(CountdownTarget(At(9999, 12, 31, 23, 58), L"1", CountdownUnitAt(0)).value()),
              L"9999-12-31-23-59-0");
    // In a SecondKey the year is padded to four digits, but month and day are not.
    EXPECT_EQ(SecondKey(CountdownTarget(At(1, 1, 2, 10), L"-1", CountdownUnitAt(3)).value()), L"0001-1-1-10-0-0");
    EXPECT_EQ(SecondKey(CountdownTarget(At(9998, 12, 31, 10), L"1", CountdownUnitAt(6)).value()), L"9999-12-31-10-0-0");
}

TEST(CountdownTargetTest, UnknownUnitComputesNothing)
{
    const DateTime now = At(2024, 3, 10, 10);
    // The known units are 0 to 6, so -1 and 7 are the nearest values on either side.
    for (int unit : {-1, 7, 100})
        EXPECT_EQ(CountdownTarget(now, L"5", CountdownUnitAt(unit)), std::nullopt) << "unit " << unit;
}

// The bad count throws even with units -1 and 7, which would give an empty result for a good one.
// Blanks are allowed before the number but not after it, 2147483648 is one more than 32 bits hold,
// and 0x has no digits.
TEST(CountdownTargetTest, CountTextIsCheckedBeforeTheUnit)
{
    const DateTime now = At(2024, 3, 10, 10);
    for (const wchar_t* count : {L"abc", L"", L"1.5", L"5 ", L"2147483648", L"0x"}) {
        for (int unit : {-1, 0, 5, 7}) {
            EXPECT_EQ(ErrorText([&] { CountdownTarget(now, count, CountdownUnitAt(unit)); }),
                      L"'" + std::wstring(count) + L"' is not a valid integer value")
                << "unit " << unit;
        }
    }
}

}  // namespace
}  // namespace morvane
