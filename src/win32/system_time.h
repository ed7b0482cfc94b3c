#pragma once
// The system's time stamps on the program's time lines: milliseconds since
// 1899-12-30 00:00, UTC or local as the stamp is.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "common/date_time.h"

namespace ui {

double FileTimeToMs(const FILETIME& time);
// Rounded up to the next 100 ns; times before 1601 become 1601-01-01.
FILETIME MsToFileTime(double ms);

// The local wall-clock millisecond at a UTC moment by the current time zone's
// rules, daylight saving time included; nullopt beyond the system's reach.
std::optional<std::int64_t> LocalAtUtc(std::int64_t utcMs);

// The date as the user's short date format writes it.
std::wstring ShortDateText(const morvane::CivilDate& date);

}  // namespace ui
