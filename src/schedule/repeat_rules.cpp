#include "schedule/repeat_rules.h"

#include <cmath>

namespace morvane {

Repeat RepeatFromStored(int stored)
{
    return stored >= 0 && stored <= static_cast<int>(Repeat::Weekend) ? static_cast<Repeat>(stored) : Repeat::Once;
}

int DayOfWeek(DateTime value)
{
    // Day 0, 1899-12-30, was a Saturday.
    const auto day = static_cast<long long>(std::floor(value));
    return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

bool RepeatsOn(Repeat repeat, DateTime day)
{
    const int weekday = DayOfWeek(day);
    const bool weekend = weekday == 0 || weekday == 6;
    switch (repeat) {
    case Repeat::Weekdays:
        return !weekend;
    case Repeat::Weekend:
        return weekend;
    case Repeat::Once:
    case Repeat::EveryDay:
        break;
    }
    return true;
}

namespace detail {

std::optional<NextOccurrence> NextOccurrenceOnDays(unsigned days, TimeOfDay time, DateTime nowLocal, double afterUtc,
                                                   const Clock& clock, RepeatedHour repeatedHour,
                                                   const std::optional<CivilDate>& skipped)
{
    const auto timeOfDay = EncodeTime(time.hour, time.minute, 0, 0);
    if (!timeOfDay || !IsWithinCalendar(nowLocal))
        return std::nullopt;
    const CivilDate today = DecodeDate(nowLocal);
    const DateTime first = *EncodeDate(today.year, today.month, today.day);
    // Today's may have passed, and a day of the week comes round at most six
    // days on from the next day; a day more covers a zone that moves its clock
    // across midnight. The skipped occurrence may be the one a week on: then
    // the next lies a week further.
    const int lastOffset = skipped ? 15 : 8;
    for (int offset = 0; offset <= lastOffset; ++offset) {
        const DateTime day = first + offset;
        if (day > kLastDay)
            break;
        if ((days & (1u << DayOfWeek(day))) == 0)
            continue;
        const DateTime moment = ComposeDateTime(day, *timeOfDay);
        const auto local = WallClockMilliseconds(moment);
        const auto utc = local ? clock.ToUtc(*local) : std::nullopt;
        if (!utc)
            continue;
        const bool ahead = static_cast<double>(utc->first) > afterUtc ||
                           (repeatedHour == RepeatedHour::FirstShowing && static_cast<double>(utc->last) > afterUtc);
        if (ahead && (!skipped || DecodeDate(day) != *skipped))
            return NextOccurrence{DecodeDate(day), moment};
    }
    return std::nullopt;
}

}  // namespace detail

std::optional<NextOccurrence> NextRepeatOccurrence(Repeat repeat, TimeOfDay time, DateTime nowLocal, double afterUtc,
                                                   const Clock& clock, RepeatedHour repeatedHour)
{
    unsigned days = 0;
    // 1899-12-31, day 1, was a Sunday.
    for (int weekday = 0; weekday < 7; ++weekday)
        if (RepeatsOn(repeat, 1.0 + weekday))
            days |= 1u << weekday;
    return detail::NextOccurrenceOnDays(days, time, nowLocal, afterUtc, clock, repeatedHour, std::nullopt);
}

std::optional<NextOccurrence> RoutineAtStart(Repeat repeat, TimeOfDay time, const Clock& clock)
{
    if (repeat == Repeat::Once)
        return std::nullopt;
    return NextRepeatOccurrence(repeat, time, clock.Now(), clock.NowUtc(), clock);
}

}  // namespace morvane
