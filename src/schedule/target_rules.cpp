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
    const auto time = hour && minute ? EncodeTime(*hour, *minute, 0, 0) : std::nullopt;
    if (!day || !time) {
        std::wstring text = L"'";
        text += dateText;
        text += L' ';
        text += hourText;
        text += L':';
        text += minuteText;
        if (withSeconds)
            text += L":0";
        throw AppError(text + L"' is not a valid date and time");
    }
    return ComposeDateTime(*day, *time);
}

std::optional<DateTime> CountdownTarget(DateTime now, std::wstring_view countText, int unitIndex)
{
    const auto count = ParseInt32(countText);
    if (!count)
        throw AppError(L"'" + std::wstring(countText) + L"' is not a valid integer value");
    // In double and 64-bit arithmetic: no count can overflow, a far target is refused below.
    const double n = *count;

    std::optional<DateTime> target;
    switch (unitIndex) {
    case 0:
        target = (now * 1440 + n) / 1440;
        break;
    case 1:
        target = (now * 24 + n) / 24;
        break;
    case 2:
        target = (now * 86400 + n) / 86400;
        break;
    case 3:
        target = now + n;
        break;
    case 4:
        target = now + 7 * n;
        break;
    case 5:
        target = AddMonths(now, *count);
        break;
    case 6:
        target = AddMonths(now, std::int64_t{12} * *count);
        break;
    default:
        return std::nullopt;
    }
    // The tick could neither show nor ever reach a moment outside the calendar.
    if (!target || !IsWithinCalendar(*target))
        throw AppError(L"Invalid argument to date encode");
    return target;
}

}  // namespace morvane
