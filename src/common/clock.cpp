#include "common/clock.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace morvane {

double Clock::NowUtc() const
{
    const auto untilZero = MillisecondsUntil(0, Now());
    return untilZero ? -*untilZero : std::numeric_limits<double>::quiet_NaN();
}

std::optional<UtcMoments> LocalToUtc(std::int64_t localMs,
                                     const std::function<std::optional<std::int64_t>(std::int64_t utc)>& localAt)
{
    // The offsets in force a day either side of the local time read as UTC:
    // offsets stay within 14 hours, so these straddle any change near the
    // moments sought, and one of them is the offset there.
    std::vector<std::int64_t> offsets;
    for (const std::int64_t probe : {localMs - kMsPerDay, localMs, localMs + kMsPerDay}) {
        const auto local = localAt(probe);
        if (!local)
            return std::nullopt;
        if (std::find(offsets.begin(), offsets.end(), *local - probe) == offsets.end())
            offsets.push_back(*local - probe);
    }
    std::optional<UtcMoments> found;
    for (const std::int64_t offset : offsets) {
        const std::int64_t utc = localMs - offset;
        if (localAt(utc) != localMs)
            continue;
        if (!found)
            found = UtcMoments{utc, utc};
        found->first = std::min(found->first, utc);
        found->last = std::max(found->last, utc);
    }
    if (found || offsets.size() < 2)
        return found;

    // Skipped as the clocks went forward: the moment they jumped past it lies
    // between the readings by the offsets before and after the change, and
    // the local time only grows in between.
    const auto [fewest, most] = std::minmax_element(offsets.begin(), offsets.end());
    std::int64_t before = localMs - *most;
    std::int64_t after = localMs - *fewest;
    const auto reached = [&](std::int64_t utc) -> std::optional<bool> {
        const auto local = localAt(utc);
        return local ? std::optional(*local >= localMs) : std::nullopt;
    };
    if (reached(before) != false || reached(after) != true)
        return std::nullopt;
    while (after - before > 1) {
        const std::int64_t middle = before + (after - before) / 2;
        const auto atMiddle = reached(middle);
        if (!atMiddle)
            return std::nullopt;
        (*atMiddle ? after : before) = middle;
    }
    return UtcMoments{after, after};
}

}  // namespace morvane
