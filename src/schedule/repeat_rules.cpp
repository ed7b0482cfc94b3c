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

std::optional<NextOccurrence> NextRepeatOccurrence(Repeat repeat, TimeOfDay time, DateTime nowLocal, double afterUtc,
                                                   const Clock& clock, RepeatedHour repeatedHour)
{
    const auto timeOfDay = EncodeTime(time.hour, time.minute, 0, 0);
    if (!timeOfDay || !IsWithinCalendar(nowLocal))
        return std::nullopt;
    const CivilDate today = DecodeDate(nowLocal);
    const DateTime first = *EncodeDate(today.year, today.month, today.day);
    // Today's may have passed, and a weekend one is at most six days on from
    // the next day; a day more covers a zone that moves its clock across
    // midnight.
    for (int offset = 0; offset <= 8; ++offset) {
        const DateTime day = first + offset;
        if (day > kLastDay)
            break;
        if (!RepeatsOn(repeat, day))
            continue;
        const DateTime moment = ComposeDateTime(day, *timeOfDay);
        const auto local = WallClockMilliseconds(moment);
        const auto utc = local ? clock.ToUtc(*local) : std::nullopt;
        if (!utc)
            continue;
        const bool ahead = static_cast<double>(utc->first) > afterUtc ||
                           (repeatedHour == RepeatedHour::FirstShowing && static_cast<double>(utc->last) > afterUtc);
        if (ahead)
            return NextOccurrence{DecodeDate(day), moment};
    }
    return std::nullopt;
}

std::optional<NextOccurrence> RoutineAtStart(Repeat repeat, TimeOfDay time, const Clock& clock)
{
    if (repeat == Repeat::Once)
        return std::nullopt;
    return NextRepeatOccurrence(repeat, time, clock.Now(), clock.NowUtc(), clock);
}

}  // namespace morvane
