/*
 * Pins down how day-number values convert to and from calendar dates and clock times. A value
 * counts days from 1899-12-30 with the time of day as its fraction, and below zero the fraction
 * still counts forward from midnight, so -1.25 is 06:00 on 1899-12-29. The early tests fix the
 * encoders, and the later ones build their inputs from those through At and WithSeconds, so an
 * encoder fault shows up in many tests at once. Month arithmetic is checked through SecondKey,
 * which turns a result into readable text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "common/date_time.h"

namespace morvane {

// GoogleTest finds PrintTo by argument-dependent lookup, which does not see into an unnamed
// namespace, so both overloads stand outside the one below. Without them a failed comparison would
// print raw bytes.
static void PrintTo(const CivilDate& d, std::ostream* os) { *os << d.year << '-' << d.month << '-' << d.day; }

static void PrintTo(const CivilTime& t, std::ostream* os)
{
    *os << t.hour << ':' << t.minute << ':' << t.second << '.' << t.millisecond;
}

namespace {

// NaN fails every ordered comparison, so a range check written as "refuse if below or above" would
// let it through. The cases using it need a check that accepts only what is inside.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A refused part makes value() throw, so a mistyped case fails its test instead of running with a
// wrong moment. Days before zero work too: At(1899, 12, 29, 6) gives -1.25.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return ComposeDateTime(EncodeDate(year, month, day).value(), EncodeTime(hour, minute, second, ms).value());
}

// A time of day the way arithmetic on seconds builds it, which can land a hair
// below the intended moment.
DateTime WithSeconds(DateTime date, double secondsOfDay) { return ComposeDateTime(date, secondsOfDay / 86400); }

TEST(CalendarTest, LeapYearsAndMonthLengths)
{
    EXPECT_TRUE(IsLeapYear(2024));
    // 2000 is a leap year because 400 divides it. 1900 is divisible by 100 but not by 400, so it
    // is not.
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DaysInMonth(2023, 1), 31);
    EXPECT_EQ(DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DaysInMonth(2023, 12), 31);
    // A month outside 1 to 12 has no days, and that zero leaves no valid day for it.
    EXPECT_EQ(DaysInMonth(2023, 0), 0);
    EXPECT_EQ(DaysInMonth(2023, 13), 0);
}

TEST(EncodeDateTest, KnownDaysAndRefusedParts)
{
    // The optional is compared with a plain number, so a refused date fails here as well as a
    // wrong one.
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1899, 12, 29), -1.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(1900, 3, 1), 61.0);  // 1900 had no 29 February
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
    // 2024-01-01 is 45292, and 31 days of January plus 28 of February lead to 45351.
    EXPECT_EQ(EncodeDate(2024, 2, 29), 45351.0);
    EXPECT_EQ(EncodeDate(1, 1, 1), kFirstDay);
    EXPECT_EQ(EncodeDate(9999, 12, 31), kLastDay);

    EXPECT_EQ(EncodeDate(0, 12, 31), std::nullopt);
    EXPECT_EQ(EncodeDate(10000, 1, 1), std::nullopt);
    EXPECT_EQ(EncodeDate(2023, 0, 1), std::nullopt);
    EXPECT_EQ(EncodeDate(2023, 13, 1), std::nullopt);
    EXPECT_EQ(EncodeDate(2023, 2, 29), std::nullopt);
    EXPECT_EQ(EncodeDate(2023, 4, 31), std::nullopt);
    EXPECT_EQ(EncodeDate(2023, 1, 0), std::nullopt);
}

TEST(EncodeTimeTest, FractionOfTheDayAndRefusedParts)
{
    EXPECT_EQ(EncodeTime(0, 0, 0, 0), 0.0);
    // Quarters of a day are exact in binary, so plain equality holds. The last millisecond of the
    // day is not, hence the tolerant comparison for it.
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    EXPECT_EQ(EncodeTime(18, 0, 0, 0), 0.75);
    EXPECT_DOUBLE_EQ(EncodeTime(23, 59, 59, 999).value(), 86399999.0 / 86400000.0);

    // Parts that are too large are refused and not carried over: 24:00 does not become midnight of
    // the next day.
    EXPECT_EQ(EncodeTime(24, 0, 0, 0), std::nullopt);
    EXPECT_EQ(EncodeTime(0, 60, 0, 0), std::nullopt);
    EXPECT_EQ(EncodeTime(0, 0, 60, 0), std::nullopt);
    EXPECT_EQ(EncodeTime(0, 0, 0, 1000), std::nullopt);
    EXPECT_EQ(EncodeTime(-1, 0, 0, 0), std::nullopt);
}

TEST(ComposeDateTimeTest, TimeOfDayCountsForwardAlsoBeforeDayZero)
{
    EXPECT_EQ(ComposeDateTime(5, 0.25), 5.25);
    EXPECT_EQ(ComposeDateTime(0, 0.25), 0.25);
    // The time is taken away from a negative day. A plain sum would give -0.75, which decodes as
    // 18:00 on 1899-12-30.
    EXPECT_EQ(ComposeDateTime(-1, 0.25), -1.25);
    EXPECT_EQ(ComposeDateTime(-1, -0.25), -1.25);
    EXPECT_EQ(ComposeDateTime(5, 3.25), 5.25);  // only the fraction of the time counts
}

TEST(IsWithinCalendarTest, FirstToLastDayOfTheCalendar)
{
    EXPECT_TRUE(IsWithinCalendar(0));
    EXPECT_TRUE(IsWithinCalendar(kFirstDay));
    // Below zero the times of a day lie under its whole number, so the first day reaches down to,
    // but does not include, kFirstDay - 1.
    EXPECT_TRUE(IsWithinCalendar(kFirstDay - 0.5));  // 0001-01-01 12:00
    EXPECT_TRUE(IsWithinCalendar(kLastDay + 0.999));
    EXPECT_FALSE(IsWithinCalendar(kFirstDay - 1));
    EXPECT_FALSE(IsWithinCalendar(kLastDay + 1));
    EXPECT_FALSE(IsWithinCalendar(1e300));
    EXPECT_FALSE(IsWithinCalendar(kNaN));
    EXPECT_FALSE(IsWithinCalendar(kInf));
    EXPECT_FALSE(IsWithinCalendar(-kInf));
}

TEST(DecodeDateTest, EveryDayOfTheCalendarRoundTrips)
{
    CivilDate previous{0, 12, 31};
    // A double is an exact counter here, since whole numbers of this size have no rounding.
    for (double day = kFirstDay; day <= kLastDay; ++day) {
        const CivilDate date = DecodeDate(day);
        const bool monthEnded = previous.day == DaysInMonth(previous.year, previous.month) || previous.year == 0;
        // The expected date is stepped on from the previous one without the decoder: next day,
        // first of the next month, or 1 January. After 2023-02-28 the month has ended, so
        // 2023-03-01 is due.
        const CivilDate expected = !monthEnded           ? CivilDate{previous.year, previous.month, previous.day + 1}
                                   : previous.month < 12 ? CivilDate{previous.year, previous.month + 1, 1}
                                                         : CivilDate{previous.year + 1, 1, 1};
        // Stops at the first mismatch, because over three million more days would otherwise follow
        // from a wrong start.
        ASSERT_EQ(date, expected) << "day " << day;
        ASSERT_EQ(EncodeDate(date.year, date.month, date.day), day);
        previous = date;
    }
    EXPECT_EQ(previous, (CivilDate{9999, 12, 31}));
}

TEST(DecodeTest, NegativeValuesKeepTheirDayAndCountTheTimeForward)
{
    // The day is the value cut toward zero, -1, and the time is the size of the rest, 0.25.
    // Rounding down would give -2 and the wrong date.
    EXPECT_EQ(DecodeDate(-1.25), (CivilDate{1899, 12, 29}));
    EXPECT_EQ(DecodeTime(-1.25), (CivilTime{6, 0, 0, 0}));
    // Between -1 and 0 the day is still 1899-12-30.
    EXPECT_EQ(DecodeDate(-0.75), (CivilDate{1899, 12, 30}));
    EXPECT_EQ(DecodeTime(-0.75), (CivilTime{18, 0, 0, 0}));
}

TEST(DecodeTest, RoundsToTheMillisecondAsTheClockWouldShow)
{
    const DateTime day = EncodeDate(2024, 3, 10).value();
    EXPECT_EQ(DecodeTime(WithSeconds(day, 7 * 3600 + 5 * 60)), (CivilTime{7, 5, 0, 0}));
    EXPECT_EQ(DecodeTime(WithSeconds(day, 22 * 3600 + 4 * 60 + 59.999)), (CivilTime{22, 4, 59, 999}));
    // 59.9996 s is 59999.6 ms and rounds to 60000, which must carry into the minute and not show
    // as second 60.
    EXPECT_EQ(DecodeTime(WithSeconds(day, 22 * 3600 + 4 * 60 + 59.9996)), (CivilTime{22, 5, 0, 0}));

    // A fraction that rounds to a whole day belongs to the next day, on both sides of day zero.
    const DateTime almostMidnight = WithSeconds(day, 86399.9999);
    EXPECT_EQ(DecodeDate(almostMidnight), (CivilDate{2024, 3, 11}));
    EXPECT_EQ(DecodeTime(almostMidnight), (CivilTime{0, 0, 0, 0}));
    // The carry goes up from day -1 to day 0, although the value itself lies close to -2.
    EXPECT_EQ(DecodeDate(WithSeconds(-1, 86399.9999)), (CivilDate{1899, 12, 30}));
    // The calendar's last day has no next one.
    EXPECT_EQ(DecodeDate(WithSeconds(kLastDay, 86399.9999)), (CivilDate{9999, 12, 31}));
    // With nowhere to carry to, the time is held at the last millisecond and the date stays.
    EXPECT_EQ(DecodeTime(WithSeconds(kLastDay, 86399.9999)), (CivilTime{23, 59, 59, 999}));
}

struct MonthCase {
    DateTime from;
    // 64 bits wide, so the table can pass counts whose sum with a year or month would overflow.
    std::int64_t months;
    const wchar_t* expected;  // nullptr when refused
};

TEST(AddMonthsTest, MovesByCalendarMonthsKeepingTheTimeOfDay)
{
    // A day the target month lacks becomes that month's last: 31 January plus 1 is 29 February in
    // 2024 and 28 in 2023. Months carry into years, so June 2024 plus 18 is December 2025. The
    // huge counts must be refused before any addition could overflow, and a start outside the
    // calendar is refused even when moved by 0 months.
    const MonthCase cases[] = {
        {At(2024, 1, 31, 10), 1, L"2024-2-29-10-0-0"},
        {At(2023, 1, 31, 10), 1, L"2023-2-28-10-0-0"},
        {At(2024, 3, 31, 10), -1, L"2024-2-29-10-0-0"},
        {At(2024, 5, 31, 10), 1, L"2024-6-30-10-0-0"},
        {At(2024, 2, 29, 10), 12, L"2025-2-28-10-0-0"},
        {At(2023, 11, 15, 10), 3, L"2024-2-15-10-0-0"},
        {At(2024, 2, 15, 10), -3, L"2023-11-15-10-0-0"},
        {At(2024, 12, 31, 10), 1, L"2025-1-31-10-0-0"},
        {At(2024, 1, 1, 10), -1, L"2023-12-1-10-0-0"},
        {At(2024, 6, 15, 10), 18, L"2025-12-15-10-0-0"},
        {At(2024, 6, 15, 10), -18, L"2022-12-15-10-0-0"},
        {At(2024, 6, 15, 10), 0, L"2024-6-15-10-0-0"},
        {At(2024, 6, 15, 23, 59, 59, 999), 1, L"2024-7-15-23-59-59"},
        // Across day zero the time of day still counts forward.
        {At(1899, 12, 29, 6), 1, L"1900-1-29-6-0-0"},
        {At(1900, 1, 29, 6), -1, L"1899-12-29-6-0-0"},
        {At(1850, 6, 1, 7, 5), -5, L"1850-1-1-7-5-0"},
        // The calendar's ends.
        {At(9999, 1, 31, 10), 11, L"9999-12-31-10-0-0"},
        {At(1, 12, 1, 10), -11, L"0001-1-1-10-0-0"},
        {At(9999, 12, 1), 1, nullptr},
        {At(1, 1, 31), -1, nullptr},
        {At(2024, 1, 1), std::int64_t{12} * 2147483647, nullptr},
        {At(2024, 1, 1), std::numeric_limits<std::int64_t>::max(), nullptr},
        {At(2024, 1, 1), std::numeric_limits<std::int64_t>::min(), nullptr},
        {kLastDay + 1, 0, nullptr},
        {kNaN, 1, nullptr},
    };
    for (const auto& c : cases) {
        const auto moved = AddMonths(c.from, c.months);
        if (c.expected == nullptr) {
            EXPECT_EQ(moved, std::nullopt) << c.from << " + " << c.months;
        } else {
            // Must be an ASSERT, since the next line dereferences the result.
            ASSERT_TRUE(moved.has_value()) << c.from << " + " << c.months;
            EXPECT_EQ(SecondKey(*moved), c.expected) << c.from << " + " << c.months;
        }
    }
}

TEST(AddMonthsTest, KeepsTheFractionOfASecond)
{
    // SecondKey drops the milliseconds, so the table above could not notice their loss.
    const DateTime from = At(2024, 1, 31, 10, 0, 0, 250);
    EXPECT_EQ(DecodeTime(AddMonths(from, 1).value()), (CivilTime{10, 0, 0, 250}));
}

TEST(SecondKeyTest, NamesTheSecondAfterRoundingToTheMillisecond)
{
    const DateTime day = EncodeDate(2024, 3, 10).value();
    // Rounding to the millisecond comes first, then the second is cut off: 59.9996 becomes 60.000
    // and names 22:05:00, 59.9994 becomes 59.999 and stays in 22:04:59. A second at .999 is not
    // rounded up.
    const struct {
        DateTime value;
        const wchar_t* expected;
    } cases[] = {
        {At(2024, 3, 10, 7, 5), L"2024-3-10-7-5-0"},
        {At(2024, 11, 28, 17, 45, 9), L"2024-11-28-17-45-9"},
        {WithSeconds(day, 22 * 3600 + 4 * 60 + 59.9996), L"2024-3-10-22-5-0"},
        {WithSeconds(day, 22 * 3600 + 4 * 60 + 59.9994), L"2024-3-10-22-4-59"},
        {WithSeconds(day, 22 * 3600 + 5 * 60 + 0.999), L"2024-3-10-22-5-0"},
        {WithSeconds(EncodeDate(2023, 12, 31).value(), 86399.9996), L"2024-1-1-0-0-0"},
        {-1.25, L"1899-12-29-6-0-0"},
        {At(1850, 6, 1, 13, 45, 30), L"1850-6-1-13-45-30"},
        {WithSeconds(-1, 86399.9994), L"1899-12-29-23-59-59"},
        {WithSeconds(-1, 86399.9996), L"1899-12-30-0-0-0"},
        {kFirstDay, L"0001-1-1-0-0-0"},
        {WithSeconds(kLastDay, 86399.9999), L"9999-12-31-23-59-59"},
        {kFirstDay - 1, L""},
        {kLastDay + 1, L""},
        {kNaN, L""},
        {kInf, L""},
        {-kInf, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecondKey(c.value), c.expected) << "value " << c.value;
}

// Unrounded, so a wait for a second's start does not end half a millisecond
// before it, and even across day zero, where the value's fraction counts forward.
TEST(MillisecondsUntilTest, UnroundedDistanceToAWallClockMillisecond)
{
    const DateTime day = EncodeDate(2024, 3, 10).value();
    const std::int64_t second = WallClockMilliseconds(At(2024, 3, 10, 22, 5, 0)).value();
    // Expected values are milliseconds, negative once the target has passed. Subtracting the raw
    // values would fail across day zero: from -1.25 to 0 is 18 hours, not the 30 that 1.25 days
    // suggest.
    const struct {
        DateTime from;
        std::int64_t to;
        double expected;
    } cases[] = {
        {WithSeconds(day, 22 * 3600 + 4 * 60 + 59.9996), second, 0.4},
        {WithSeconds(day, 22 * 3600 + 5 * 60 + 0.0003), second, -0.3},
        {WithSeconds(day, 22 * 3600 + 3 * 60 + 30), second, 90000},
        {WithSeconds(day - 1, 86399.9), second, 22 * 3600000.0 + 5 * 60000 + 100},
        {WithSeconds(-1, 86399.9996), 0, 0.4},
        {-1.25, 0, 18 * 3600000.0},
        {WithSeconds(0, 0.0002), 0, -0.2},
    };
    // Neighbouring doubles near day 45361 lie about 0.0006 ms apart, so the tolerance allows a few
    // such steps yet still tells 0.4 ms from a rounded 0 or 1.
    for (const auto& c : cases)
        EXPECT_NEAR(MillisecondsUntil(c.to, c.from).value(), c.expected, 0.005) << "from " << c.from;
    for (const DateTime outside : {kFirstDay - 1, kLastDay + 1, kNaN, kInf})
        EXPECT_FALSE(MillisecondsUntil(0, outside).has_value());
}

}  // namespace
}  // namespace morvane
