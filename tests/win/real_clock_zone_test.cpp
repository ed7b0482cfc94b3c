// The real clock's time-zone rules, in whatever zone the machine is set to:
// each local time of a year is placed on the UTC time line where the system's
// own rules read it back, and one they skip at the moment they jump past it.
// The test run adds a zone with daylight saving time, and says so with
// MORVANE_ZONE_HAS_DST, so that the year must hold both kinds of change.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/clock.h"
#include "win32/platform.h"
#include "win32/system_time.h"

TEST(RealClockZoneTest, PlacesLocalTimesWhereTheSystemsRulesReadThemBack)
{
    const morvane::Clock& clock = ui::RealPlatform().clock;
    const auto now = clock.ToUtc(morvane::WallClockMilliseconds(clock.Now()).value());
    ASSERT_TRUE(now.has_value());
    const double nowUtc = clock.NowUtc();
    EXPECT_LT(std::min(std::fabs(now->first - nowUtc), std::fabs(now->last - nowUtc)), 50.0);

    constexpr std::int64_t kQuarterHour = 15 * 60000;
    const std::int64_t yearStart = morvane::WallClockMilliseconds(*morvane::EncodeDate(2024, 1, 1)).value();
    const std::int64_t yearEnd = morvane::WallClockMilliseconds(*morvane::EncodeDate(2025, 1, 1)).value();
    int skipped = 0, repeated = 0;
    for (std::int64_t local = yearStart; local < yearEnd; local += kQuarterHour) {
        const auto moments = clock.ToUtc(local);
        ASSERT_TRUE(moments.has_value()) << local;
        const auto atFirst = ui::LocalAtUtc(moments->first);
        ASSERT_TRUE(atFirst.has_value());
        if (*atFirst == local) {
            EXPECT_EQ(ui::LocalAtUtc(moments->last), local);
            EXPECT_LT(ui::LocalAtUtc(moments->first - 1), local);
            repeated += moments->last != moments->first;
        } else {
            // Skipped: the first moment past it.
            EXPECT_EQ(moments->first, moments->last);
            EXPECT_GT(*atFirst, local);
            EXPECT_LT(ui::LocalAtUtc(moments->first - 1), local);
            ++skipped;
        }
    }
    std::printf("local times of 2024 skipped %d, repeated %d (quarter hours)\n", skipped, repeated);
    if (std::getenv("MORVANE_ZONE_HAS_DST")) {
        EXPECT_GT(skipped, 0);
        EXPECT_GT(repeated, 0);
    }
}
