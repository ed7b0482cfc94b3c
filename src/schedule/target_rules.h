#pragma once
// How Start (and a field edit while a task is armed) turns the fields into the
// moment at which the task fires. Failures throw AppError with the user's text.

#include <optional>
#include <string>
#include <string_view>

#include "common/date_time.h"

namespace morvane {

// The picked date at hour:minute:00. The hour and minute texts are decimal digits
// (leading zeros allowed); hour 0..23, minute 0..59. Anything else throws
// "'<dateText> <hour>:<minute>:0' is not a valid date and time", where dateText is
// the picked date in the user's short date format; without the ":0" when
// withSeconds is false (the field handlers build their text that way).
DateTime TimingTarget(const CivilDate& date, std::wstring_view dateText, std::wstring_view hourText,
                      std::wstring_view minuteText, bool withSeconds = true);

// The countdown units, in the order of the unit list.
enum class CountdownUnit { Minute, Hour, Second, Day, Week, Month, Year };

// The unit at an index of the unit list; nullopt outside it (no entry selected).
std::optional<CountdownUnit> CountdownUnitAt(int index);

// now advanced by the count in the unit. Throws "'<count>' is not a valid integer
// value" when the count text is not a 32-bit integer, and "Invalid argument to
// date encode" when the target leaves the years 1..9999. nullopt without a unit:
// nothing is computed then, but the count is still checked first.
std::optional<DateTime> CountdownTarget(DateTime now, std::wstring_view countText, std::optional<CountdownUnit> unit);

}  // namespace morvane
