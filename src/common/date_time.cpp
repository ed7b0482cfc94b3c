#include "common/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace morvane {

namespace {

constexpr std::chrono::sys_days kDayZero{std::chrono::year{1899} / 12 / 30};

CivilDate CivilFromDay(std::int64_t day)
{
    const std::chrono::year_month_day ymd{kDayZero + std::chrono::days{static_cast<std::chrono::days::rep>(day)}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// A value as the clock would show it: the day and the millisecond of that day.
struct Moment {
    std::int64_t day = 0;
    std::int64_t msOfDay = 0;
};

// Only for values within the calendar. Rounding the fraction can reach a full day;
// that moves to the next calendar day, which for negative values is the day number
// plus one as well, since their time of day counts forward.
Moment RoundToMillisecond(DateTime value)
{
    const double day = std::trunc(value);
    Moment moment{static_cast<std::int64_t>(day),
                  std::llround(std::fabs(value - day) * static_cast<double>(kMsPerDay))};
    if (moment.msOfDay >= kMsPerDay) {
        if (moment.day < static_cast<std::int64_t>(kLastDay)) {
            ++moment.day;
            moment.msOfDay -= kMsPerDay;
        } else {
            // The calendar has no next day: stay in its last millisecond.
            moment.msOfDay = kMsPerDay - 1;
        }
    }
    return moment;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<DateTime> EncodeDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    const std::chrono::sys_days date{std::chrono::year{year} / month / day};
    return static_cast<DateTime>((date - kDayZero).count());
}

std::optional<DateTime> EncodeTime(int hour, int minute, int second, int millisecond)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    const std::int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

DateTime ComposeDateTime(DateTime date, DateTime timeOfDay)
{
    const double day = std::trunc(date);
    const double fraction = std::fabs(timeOfDay - std::trunc(timeOfDay));
    return day < 0 ? day - fraction : day + fraction;
}

bool IsWithinCalendar(DateTime value)
{
    if (!std::isfinite(value))
        return false;
    const double day = std::trunc(value);
    return day >= kFirstDay && day <= kLastDay;
}

// Values outside the calendar decode as day zero rather than as garbage.
CivilDate DecodeDate(DateTime value)
{
    if (!IsWithinCalendar(value))
        return {};
    return CivilFromDay(RoundToMillisecond(value).day);
}

CivilTime DecodeTime(DateTime value)
{
    if (!IsWithinCalendar(value))
        return {};
    const std::int64_t ms = RoundToMillisecond(value).msOfDay;
    return {static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
            static_cast<int>(ms % 1000)};
}

std::optional<DateTime> AddMonths(DateTime value, std::int64_t months)
{
    if (!IsWithinCalendar(value))
        return std::nullopt;
    // The date is taken unrounded so that the time of day carries over unchanged.
    const double day = std::trunc(value);
    const CivilDate from = CivilFromDay(static_cast<std::int64_t>(day));

    std::int64_t year = from.year + months / 12;
    std::int64_t month = from.month + months % 12;
    if (month > 12) {
        ++year;
        month -= 12;
    } else if (month < 1) {
        --year;
        month += 12;
    }
    if (year < 1 || year > 9999)
        return std::nullopt;

    const int y = static_cast<int>(year);
    const int m = static_cast<int>(month);
    const auto date = EncodeDate(y, m, std::min(from.day, DaysInMonth(y, m)));
    if (!date)
        return std::nullopt;
    return ComposeDateTime(*date, value - day);
}

std::optional<std::int64_t> WallClockMilliseconds(DateTime value)
{
    if (!IsWithinCalendar(value))
        return std::nullopt;
    const Moment moment = RoundToMillisecond(value);
    return moment.day * kMsPerDay + moment.msOfDay;
}

std::optional<double> MillisecondsUntil(std::int64_t wallClockMs, DateTime from)
{
    if (!IsWithinCalendar(from))
        return std::nullopt;
    const double day = std::trunc(from);
    // The whole days apart in integers, so only the fraction of a day is inexact.
    const std::int64_t fromDayStart = static_cast<std::int64_t>(day) * kMsPerDay;
    return static_cast<double>(wallClockMs - fromDayStart) - std::fabs(from - day) * static_cast<double>(kMsPerDay);
}

std::wstring SecondKey(DateTime value)
{
    if (!IsWithinCalendar(value))
        return {};
    const Moment moment = RoundToMillisecond(value);
    const CivilDate date = CivilFromDay(moment.day);
    const std::int64_t second = moment.msOfDay / 1000;

    std::wstring key = std::to_wstring(date.year);
    if (key.size() < 4)
        key.insert(0, 4 - key.size(), L'0');
    for (std::int64_t part :
         {std::int64_t{date.month}, std::int64_t{date.day}, second / 3600, second / 60 % 60, second % 60}) {
        key += L'-';
        key += std::to_wstring(part);
    }
    return key;
}

}  // namespace morvane
