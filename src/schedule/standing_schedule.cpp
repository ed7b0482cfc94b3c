// Stand-in for the standing schedule's rules: only the days as the list shows
// them, in English, until the rules' own file takes its place.

#include "schedule/standing_schedule.h"

namespace morvane {

std::wstring DaysText(DaySet days, const WeekNames& week, const TextCatalogue&)
{
    if (days == kEveryDay)
        return L"Every day";
    if (days == kMondayToFriday)
        return L"Monday to Friday";
    if (days == kSaturdayAndSunday)
        return L"Saturday and Sunday";
    std::wstring text;
    for (int i = 0; i < 7; ++i) {
        const int day = (week.firstDay + i) % 7;
        if (days & DayBit(day))
            text += (text.empty() ? L"" : L", ") + week.shortNames[static_cast<size_t>(day)];
    }
    return text;
}

}  // namespace morvane
