#include "win32/system_time.h"

#include <cmath>
#include <iterator>

namespace ui {

namespace {

constexpr std::int64_t kTicksPerMs = 10000;
// 1601-01-01, where the system counts from, is 109205 days before 1899-12-30.
constexpr std::int64_t kEpochTicks = 109205LL * 86400000 * kTicksPerMs;

std::int64_t Ticks(const FILETIME& time)
{
    return static_cast<std::int64_t>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

}  // namespace

// The whole milliseconds apart in integers, so only their fraction is inexact.
double FileTimeToMs(const FILETIME& time)
{
    const std::int64_t ticks = Ticks(time) - kEpochTicks;
    // NOLINTNEXTLINE(bugprone-integer-division): the whole milliseconds first, on purpose
    return static_cast<double>(ticks / kTicksPerMs) + static_cast<double>(ticks % kTicksPerMs) / kTicksPerMs;
}

FILETIME MsToFileTime(double ms)
{
    const double whole = std::floor(ms);
    const std::int64_t ticks = static_cast<std::int64_t>(whole) * kTicksPerMs + kEpochTicks +
                               static_cast<std::int64_t>(std::ceil((ms - whole) * kTicksPerMs));
    const auto value = static_cast<ULONGLONG>(ticks > 0 ? ticks : 0);
    return {static_cast<DWORD>(value & 0xFFFFFFFF), static_cast<DWORD>(value >> 32)};
}

std::optional<std::int64_t> LocalAtUtc(std::int64_t utcMs)
{
    if (utcMs < -kEpochTicks / kTicksPerMs)
        return std::nullopt;
    const FILETIME utc = MsToFileTime(static_cast<double>(utcMs));
    SYSTEMTIME utcParts{}, localParts{};
    FILETIME local{};
    // By the rules of the year it falls in, not the offset in force now.
    if (!::FileTimeToSystemTime(&utc, &utcParts) ||
        !::SystemTimeToTzSpecificLocalTime(nullptr, &utcParts, &localParts) ||
        !::SystemTimeToFileTime(&localParts, &local))
        return std::nullopt;
    return (Ticks(local) - kEpochTicks) / kTicksPerMs;
}

std::wstring ShortDateText(const morvane::CivilDate& date)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(date.year);
    st.wMonth = static_cast<WORD>(date.month);
    st.wDay = static_cast<WORD>(date.day);
    wchar_t buffer[128] = {};
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buffer, static_cast<int>(std::size(buffer)));
    return buffer;
}

}  // namespace ui
