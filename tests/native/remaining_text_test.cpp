/*
 * Pins down the sentence RemainingText builds for the gap between a target and the clock: whole
 * days, whole minutes and whole seconds, where each number is a total of the entire gap and not
 * the remainder of the one before. At builds a moment from calendar parts, and TextAt passes it on
 * with a clock frozen at one reading. One test uses a moving clock instead, and the last one feeds
 * in targets far outside the calendar.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "common/date_time.h"
#include "schedule/remaining_text.h"

namespace morvane {
namespace {

DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return ComposeDateTime(EncodeDate(year, month, day).value(), EncodeTime(hour, minute, second, ms).value());
}

std::wstring TextAt(DateTime target, DateTime now)
{
    return RemainingText(target, [now] { return now; });
}

// The sign of the gap is dropped, so a passed target reads like one ahead. A gap of 1 day 2:03:04
// is 93784 seconds, and 93784 / 60 rounds down to 1563 minutes.
TEST(RemainingTextTest, TotalsOfDaysMinutesAndSecondsOnBothSidesOfTheTarget)
{
    const DateTime now = At(2024, 3, 10, 22, 4, 30);
    const struct {
        DateTime target;
        const wchar_t* expected;
    } cases[] = {
        // Built the way a 90 second countdown builds its target.
        {(now * 86400 + 90) / 86400, L"Only: 0 day - 1 minute - 90 second"},
        {(now * 86400 - 90) / 86400, L"Only: 0 day - 1 minute - 90 second"},
        {now, L"Only: 0 day - 0 minute - 0 second"},
        {At(2024, 3, 10, 22, 5, 29, 999), L"Only: 0 day - 0 minute - 59 second"},
        {At(2024, 3, 12, 0, 7, 34), L"Only: 1 day - 1563 minute - 93784 second"},
        {At(2024, 3, 9, 20, 1, 26), L"Only: 1 day - 1563 minute - 93784 second"},
        {At(2024, 3, 10, 21, 4, 30), L"Only: 0 day - 60 minute - 3600 second"},
        {At(2025, 3, 10, 22, 4, 30), L"Only: 365 day - 525600 minute - 31536000 second"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextAt(c.target, now), c.expected);
}

TEST(RemainingTextTest, ReadsTheClockOnceForEachNumberInOrder)
{
    const DateTime target = At(2024, 3, 10);
    // Readings one, two and three days past the target show which call feeds which number: 1 day,
    // 2 * 1440 = 2880 minutes, 3 * 86400 = 259200 seconds. A fourth call would throw from at().
    std::vector<DateTime> readings{target + 1, target + 2, target + 3};
    std::size_t calls = 0;
    const std::wstring text = RemainingText(target, [&] { return readings.at(calls++); });
    EXPECT_EQ(text, L"Only: 1 day - 2880 minute - 259200 second");
    EXPECT_EQ(calls, 3u);
}

TEST(RemainingTextTest, TargetsNoClockCanReachStillGiveAText)
{
    const DateTime now = At(2024, 3, 10, 22, 4, 30);
    const double inf = std::numeric_limits<double>::infinity();
    // The seconds and minutes are the largest signed 64-bit count of milliseconds divided by 1000
    // and by 60000; the days stop at the largest signed 32-bit number.
    const std::wstring saturated = L"Only: 2147483647 day - 153722867280912 minute - 9223372036854775 second";
    EXPECT_EQ(TextAt(std::numeric_limits<double>::quiet_NaN(), now), L"Only: 0 day - 0 minute - 0 second");
    EXPECT_EQ(TextAt(inf, now), saturated);
    EXPECT_EQ(TextAt(-inf, now), saturated);
    EXPECT_EQ(TextAt(1e300, now), saturated);
    EXPECT_EQ(TextAt(-std::numeric_limits<double>::max(), now), saturated);
    // Too many days for 32 bits, while minutes and seconds still fit.
    EXPECT_EQ(TextAt(now + 3e9, now), L"Only: 2147483647 day - 4320000000000 minute - 259200000000000 second");
}

}  // namespace
}  // namespace morvane
