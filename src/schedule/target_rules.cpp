/*
 * Turns what the user entered into the moment a task aims at, a DateTime counted in days with the
 * time of day as the fraction. One path encodes a picked date together with hour and minute texts;
 * the other adds a count of units to the moment passed in. Nothing is kept between calls, and
 * input that does not convert leaves as an AppError that carries the text to show.
 */
#include "schedule/target_rules.h"

#include "common/app_error.h"
#include "common/int_text.h"

namespace morvane {

DateTime TimingTarget(const CivilDate& date, std::wstring_view dateText, std::wstring_view hourText,
                      std::wstring_view minuteText, bool withSeconds)
{
    const auto hour = ParseDigits(hourText);
    const auto minute = ParseDigits(minuteText);
    const auto day = EncodeDate(date.year, date.month, date.day);
    // EncodeTime runs only when both texts parsed; otherwise time stays empty and shares the error
    // path of a date that cannot be encoded.
    const auto time = hour && minute ? EncodeTime(*hour, *minute, 0, 0) : std::nullopt;
    if (!day || !time) {
        std::wstring text;
        text += dateText;
        text += L' ';
        text += hourText;
        text += L':';
        text += minuteText;
        if (withSeconds)
            text += L":0";
        throw AppError(L"'" + text + L"' is not a valid date and time", L"NotADateTime", {{L"text", text}});
    }
    return ComposeDateTime(*day, *time);
}

std::optional<CountdownUnit> CountdownUnitAt(int index)
{
    // The bound relies on Year being the last enumerator: 6 passes, while 7 and -1 give nullopt.
    if (index < 0 || index > static_cast<int>(CountdownUnit::Year))
        return std::nullopt;
    return static_cast<CountdownUnit>(index);
}

std::optional<DateTime> CountdownTarget(DateTime now, std::wstring_view countText, std::optional<CountdownUnit> unit)
{
    const auto count = ParseInt32(countText);
    if (!count)
        throw AppError(L"'" + std::wstring(countText) + L"' is not a valid integer value", L"NotAnInteger",
                       {{L"text", std::wstring(countText)}});
    // In double and 64-bit arithmetic: no count can overflow, a far target is refused below.
    const double n = *count;

    if (!unit)
        return std::nullopt;
    std::optional<DateTime> target;
    switch (*unit) {
    case CountdownUnit::Minute:
        // The days are scaled to minutes, moved and scaled back: a count of 90 adds 90 / 1440 =
        // 0.0625 day.
        target = (now * 1440 + n) / 1440;
        break;
    case CountdownUnit::Hour:
        target = (now * 24 + n) / 24;
        break;
    case CountdownUnit::Second:
        target = (now * 86400 + n) / 86400;
        break;
    case CountdownUnit::Day:
        target = now + n;
        break;
    case CountdownUnit::Week:
        target = now + 7 * n;
        break;
    case CountdownUnit::Month:
        target = AddMonths(now, *count);
        break;
    case CountdownUnit::Year:
        target = AddMonths(now, std::int64_t{12} * *count);
        break;
    }
    // The tick could neither show nor ever reach a moment outside the calendar.
    if (!target || !IsWithinCalendar(*target))
        throw AppError(L"Invalid argument to date encode", L"DateEncode", {});
    return target;
}

}  // namespace morvane
