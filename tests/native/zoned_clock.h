#pragma once
// A test clock in a zone whose offset from UTC may change once, and the local
// date-times the tables that use it are written in.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "common/clock.h"
#include "common/date_time.h"

namespace morvane {

// A local date-time from its parts, for the tables.
inline DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return ComposeDateTime(EncodeDate(year, month, day).value(), EncodeTime(hour, minute, second, ms).value());
}

// A local date-time as the wall clock's millisecond.
inline std::int64_t WallMs(DateTime value) { return WallClockMilliseconds(value).value(); }

constexpr std::int64_t kHour = 3600000;

// A clock in a zone whose offset from UTC may change once, as daylight saving
// time begins or ends. Its UTC time line counts from 1899-12-30 as local time
// does.
struct ZonedClock : Clock {
    double utc = 0;
    std::int64_t offsetBefore = 0;
    std::int64_t offsetAfter = 0;
    std::int64_t changeAt = std::numeric_limits<std::int64_t>::max();  // UTC

    std::int64_t LocalAt(std::int64_t at) const { return at + (at < changeAt ? offsetBefore : offsetAfter); }
    DateTime Now() const override
    {
        const double whole = std::floor(utc);
        return (static_cast<double>(LocalAt(static_cast<std::int64_t>(whole))) + (utc - whole)) /
               static_cast<double>(kMsPerDay);
    }
    double NowUtc() const override { return utc; }
    std::optional<UtcMoments> ToUtc(std::int64_t localMs) const override
    {
        return LocalToUtc(localMs, [this](std::int64_t at) { return std::optional(LocalAt(at)); });
    }
};

}  // namespace morvane
