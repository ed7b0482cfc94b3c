// Where a local wall-clock time lies on the UTC time line, in zones ahead of
// UTC and behind it, across the changes of daylight saving time.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "common/clock.h"
#include "common/date_time.h"
#include "zoned_clock.h"

namespace morvane {
namespace {

TEST(LocalToUtcTest, OnceTwiceInARepeatedHourOrWhereTheClocksJumpPastIt)
{
    // Berlin in 2024: an hour ahead of UTC in winter, two in summer; forward at
    // 02:00 on 31 March, back at 03:00 on 27 October. New York in 2026: five
    // hours behind in winter, four in summer; forward at 02:00 on 8 March, back
    // at 02:00 on 1 November.
    struct Zone {
        std::int64_t offsetBefore, offsetAfter;
        DateTime changeAtUtc;
    };
    const Zone berlinSpring{kHour, 2 * kHour, At(2024, 3, 31, 1)};
    const Zone berlinFall{2 * kHour, kHour, At(2024, 10, 27, 1)};
    const Zone newYorkSpring{-5 * kHour, -4 * kHour, At(2026, 3, 8, 7)};
    const Zone newYorkFall{-4 * kHour, -5 * kHour, At(2026, 11, 1, 6)};
    const struct {
        const char* name;
        Zone zone;
        DateTime local;
        // As UTC readings.
        DateTime first, last;
    } cases[] = {
        {"ahead, the gap's last moment before", berlinSpring, At(2024, 3, 31, 1, 59, 59, 999),
         At(2024, 3, 31, 0, 59, 59, 999), At(2024, 3, 31, 0, 59, 59, 999)},
        {"ahead, in the gap", berlinSpring, At(2024, 3, 31, 2, 30), At(2024, 3, 31, 1), At(2024, 3, 31, 1)},
        {"ahead, after the gap", berlinSpring, At(2024, 3, 31, 3), At(2024, 3, 31, 1), At(2024, 3, 31, 1)},
        {"ahead, the repeated hour", berlinFall, At(2024, 10, 27, 2, 30), At(2024, 10, 27, 0, 30),
         At(2024, 10, 27, 1, 30)},
        {"ahead, after the repeated hour", berlinFall, At(2024, 10, 27, 3), At(2024, 10, 27, 2), At(2024, 10, 27, 2)},
        {"behind, the gap's last moment before", newYorkSpring, At(2026, 3, 8, 1, 59, 59, 999),
         At(2026, 3, 8, 6, 59, 59, 999), At(2026, 3, 8, 6, 59, 59, 999)},
        {"behind, in the gap", newYorkSpring, At(2026, 3, 8, 2, 30), At(2026, 3, 8, 7), At(2026, 3, 8, 7)},
        {"behind, after the gap", newYorkSpring, At(2026, 3, 8, 3), At(2026, 3, 8, 7), At(2026, 3, 8, 7)},
        {"behind, the day after the gap", newYorkSpring, At(2026, 3, 9, 2, 30), At(2026, 3, 9, 6, 30),
         At(2026, 3, 9, 6, 30)},
        {"behind, before the repeated hour", newYorkFall, At(2026, 11, 1, 0, 59, 59, 999),
         At(2026, 11, 1, 4, 59, 59, 999), At(2026, 11, 1, 4, 59, 59, 999)},
        {"behind, the repeated hour", newYorkFall, At(2026, 11, 1, 1, 30), At(2026, 11, 1, 5, 30),
         At(2026, 11, 1, 6, 30)},
        {"behind, after the repeated hour", newYorkFall, At(2026, 11, 1, 2), At(2026, 11, 1, 7), At(2026, 11, 1, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZonedClock clock;
        clock.offsetBefore = c.zone.offsetBefore;
        clock.offsetAfter = c.zone.offsetAfter;
        clock.changeAt = WallMs(c.zone.changeAtUtc);
        const std::optional<UtcMoments> moments = clock.ToUtc(WallMs(c.local));
        ASSERT_TRUE(moments.has_value());
        EXPECT_EQ(moments->first, WallMs(c.first));
        EXPECT_EQ(moments->last, WallMs(c.last));
    }
}

}  // namespace
}  // namespace morvane
