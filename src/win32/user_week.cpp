/*
 * Asks the shell for the seven day names and the first day of the week, moving both from the
 * locale's count from Monday to one from Sunday.
 */
#include "win32/user_week.h"

namespace ui {

UserWeek ReadUserWeek(Shell& shell)
{
    static constexpr const wchar_t* kEnglish[] = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
    // The locale counts its days from Monday: LOCALE_SABBREVDAYNAME1 is Monday's.
    static constexpr LCTYPE kNames[] = {LOCALE_SABBREVDAYNAME7, LOCALE_SABBREVDAYNAME1, LOCALE_SABBREVDAYNAME2,
                                        LOCALE_SABBREVDAYNAME3, LOCALE_SABBREVDAYNAME4, LOCALE_SABBREVDAYNAME5,
                                        LOCALE_SABBREVDAYNAME6};
    UserWeek week;
    for (int day = 0; day < 7; ++day) {
        const std::wstring name = shell.UserLocaleInfo(kNames[day]);
        week.shortNames[static_cast<size_t>(day)] = name.empty() ? kEnglish[day] : name;
    }
    // "0" for Monday to "6" for Sunday.
    const std::wstring first = shell.UserLocaleInfo(LOCALE_IFIRSTDAYOFWEEK);
    // The locale's 0 (Monday) becomes 1 and its 6 (Sunday) becomes (6 + 1) % 7 = 0. An empty,
    // longer or out-of-range answer leaves the default.
    if (first.size() == 1 && first[0] >= L'0' && first[0] <= L'6')
        week.firstDay = (first[0] - L'0' + 1) % 7;
    return week;
}

}  // namespace ui
