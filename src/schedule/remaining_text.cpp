#include "schedule/remaining_text.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace morvane {

namespace {

// Whole units in the span between the clock and the target. The span is first
// rounded to the millisecond, the clock's own resolution, so that 90 seconds held
// in a double a hair short do not show as 89. NaN shows as 0 and anything beyond
// the range of Int as its largest value.
template <typename Int>
Int WholeUnits(DateTime target, const std::function<DateTime()>& clock, std::int64_t msPerUnit)
{
    const double ms = std::round(std::fabs(clock() - target) * static_cast<double>(kMsPerDay));
    if (std::isnan(ms))
        return 0;
    // 2^63 is exactly representable; every double below it converts safely.
    const std::int64_t whole = ms >= 9223372036854775808.0 ? std::numeric_limits<std::int64_t>::max()
                                                           : static_cast<std::int64_t>(ms);
    const std::int64_t units = whole / msPerUnit;
    if (units > std::numeric_limits<Int>::max())
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(units);
}

}  // namespace

std::wstring RemainingText(DateTime target, const std::function<DateTime()>& clock, const TextCatalogue& texts)
{
    // Three separate readings of the clock, in this order.
    const std::int32_t days = WholeUnits<std::int32_t>(target, clock, kMsPerDay);
    const std::int64_t minutes = WholeUnits<std::int64_t>(target, clock, 60000);
    const std::int64_t seconds = WholeUnits<std::int64_t>(target, clock, 1000);
    return texts(Text::Remaining, {{L"days", std::to_wstring(days)},
                                   {L"minutes", std::to_wstring(minutes)},
                                   {L"seconds", std::to_wstring(seconds)}});
}

std::wstring MinuteSecondText(std::int64_t minutes, std::int64_t seconds, const TextCatalogue& texts)
{
    return texts(Text::MinutesSeconds,
                 {{L"minutes", std::to_wstring(minutes)}, {L"seconds", std::to_wstring(seconds)}});
}

}  // namespace morvane
