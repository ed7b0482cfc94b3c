#pragma once
// A time of day, and the days on which a routine task comes round at it: where
// its next occurrence lies as the local wall clock reads it, across week,
// month and year ends and the days the clocks change.

#include <optional>

#include "common/clock.h"
#include "common/date_time.h"

namespace morvane {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

struct NextOccurrence {
    CivilDate date;  // for the date picker
    DateTime moment;
};

// The days a task comes round on; the values are those stored in the settings.
enum class Repeat {
    Once = 0,
    EveryDay = 1,
    Weekdays = 2,  // Monday to Friday
    Weekend = 3,   // Saturday and Sunday
};

// A stored value back as a choice: anything but 0..3 is Once.
Repeat RepeatFromStored(int stored);

// 0 for Sunday to 6 for Saturday, of the day a value lies on.
int DayOfWeek(DateTime value);

// Whether the choice comes round on the day a value lies on; Once on any day.
bool RepeatsOn(Repeat repeat, DateTime day);

// How a time in an hour that comes twice, as the clocks go back, counts.
enum class RepeatedHour {
    // At its first pass only: once that is over, so is the day's occurrence.
    // A routine that fired, or may have fired, at the first pass fires once
    // that day.
    FirstPass,
    // The first time the clock shows it: for a task armed after the first
    // pass, the second pass, as a one-off task takes it.
    FirstShowing,
};

// The first occurrence of the time on a chosen day whose moment on the UTC time
// line lies after afterUtc, starting from the day of nowLocal (the clock's
// reading now; afterUtc is now or later). A time the clocks skip as they go
// forward comes at the moment they jump past it. nullopt when the time is
// invalid, or no occurrence lies within the calendar.
std::optional<NextOccurrence> NextRepeatOccurrence(Repeat repeat, TimeOfDay time, DateTime nowLocal, double afterUtc,
                                                   const Clock& clock,
                                                   RepeatedHour repeatedHour = RepeatedHour::FirstPass);

namespace detail {
// The rule of NextRepeatOccurrence over any days, bit d for day d of
// DayOfWeek, passing over the occurrence on the skipped date: a routine's and
// a standing schedule entry's occurrences come round alike.
std::optional<NextOccurrence> NextOccurrenceOnDays(unsigned days, TimeOfDay time, DateTime nowLocal, double afterUtc,
                                                   const Clock& clock, RepeatedHour repeatedHour,
                                                   const std::optional<CivilDate>& skipped);
}  // namespace detail

// What a routine kept from the last run becomes when the program starts: the
// next occurrence still ahead. One that passed while the computer was off or
// asleep, or the program not running, is never carried out late; not even one
// that began a moment ago, since it may be the very one that ended the last
// session (a routine log-off or restart) and must not come round again at
// logon. A one-off task is not kept: nullopt.
std::optional<NextOccurrence> RoutineAtStart(Repeat repeat, TimeOfDay time, const Clock& clock);

}  // namespace morvane
