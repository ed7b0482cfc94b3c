#pragma once
// The local wall clock, as the task rules read it, and where its readings lie
// on the UTC time line; tests hand in one that moves only when told.
//
// Moments on the UTC time line are milliseconds since 1899-12-30 00:00 UTC.
// Local times given in milliseconds are counted as WallClockMilliseconds counts
// them.

#include <cstdint>
#include <functional>
#include <optional>

#include "common/date_time.h"

namespace morvane {

// Where a local wall-clock time lies on the UTC time line: at one moment, at
// two where an hour repeats as the clocks go back, or, for a time the clock
// skips as it goes forward, at the moment it jumps past it (first and last
// alike).
struct UtcMoments {
    std::int64_t first = 0;
    std::int64_t last = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;

    // The defaults are a clock whose local time is UTC.
    // Now on the UTC time line, to a fraction of a millisecond.
    virtual double NowUtc() const;
    // nullopt where the time-zone rules cannot place it.
    virtual std::optional<UtcMoments> ToUtc(std::int64_t localMs) const { return UtcMoments{localMs, localMs}; }
    // The moment on the system's own UTC clock, which the system's timers
    // count, at which this clock reads the given moment: the same one, unless
    // the clock runs apart from the system's (a test's does).
    virtual double SystemUtc(double utc) const { return utc; }
};

// Places a local time on the UTC time line from the time-zone rules, given as
// the local time at each UTC moment (nullopt where they say nothing). Copes
// with any one change of the zone's offset by less than a day near it.
std::optional<UtcMoments> LocalToUtc(std::int64_t localMs,
                                     const std::function<std::optional<std::int64_t>(std::int64_t utc)>& localAt);

}  // namespace morvane
