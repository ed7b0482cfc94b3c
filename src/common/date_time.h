#pragma once
// The program's date-time value: days since 1899-12-30 00:00 local time as the
// integral part, the time of day as the fraction. Before 1899-12-30 the value is
// negative while the time of day still counts forward: -1.25 is 1899-12-29 06:00.

#include <cstdint>
#include <optional>
#include <string>

namespace morvane {

using DateTime = double;

struct CivilDate {
    int year = 1899;
    int month = 12;
    int day = 30;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

struct CivilTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// Milliseconds in a calendar day.
constexpr std::int64_t kMsPerDay = 86400000;

constexpr DateTime kFirstDay = -693593.0;  // 0001-01-01
constexpr DateTime kLastDay = 2958465.0;   // 9999-12-31

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// nullopt when a part is out of range (year 1..9999, real month and day).
std::optional<DateTime> EncodeDate(int year, int month, int day);
// nullopt unless hour 0..23, minute 0..59, second 0..59, millisecond 0..999.
std::optional<DateTime> EncodeTime(int hour, int minute, int second, int millisecond);

// A date (integral) joined with a time of day (fraction), honouring the sign rule above.
DateTime ComposeDateTime(DateTime date, DateTime timeOfDay);

// True when the value is a finite number whose day lies in the years 1..9999.
bool IsWithinCalendar(DateTime value);

// Only for values within the calendar.
CivilDate DecodeDate(DateTime value);
CivilTime DecodeTime(DateTime value);

// Moves a value by whole calendar months, keeping its time of day and lowering the
// day to the end of a shorter month (31 January + 1 month = 28/29 February).
// nullopt when the result leaves the years 1..9999.
std::optional<DateTime> AddMonths(DateTime value, std::int64_t months);

// Milliseconds on the wall-clock time line since 1899-12-30 00:00, after
// rounding to the nearest millisecond; nullopt outside the calendar. Unlike the
// value itself, it grows evenly across 1899-12-30.
std::optional<std::int64_t> WallClockMilliseconds(DateTime value);

// Milliseconds from a value, unrounded, to the start of a wall-clock
// millisecond as WallClockMilliseconds counts them (negative once it began);
// nullopt for a value outside the calendar. For waits that must not end before
// a moment that the rounded values place up to half a millisecond early.
std::optional<double> MillisecondsUntil(std::int64_t wallClockMs, DateTime from);

// "yyyy-m-d-h-n-s" after rounding to the nearest millisecond, without leading zeros:
// two values name the same calendar second exactly when their keys are equal.
// The empty text for a value outside the calendar, which then matches no clock reading.
std::wstring SecondKey(DateTime value);

}  // namespace morvane
