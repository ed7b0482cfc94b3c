#pragma once
// The standing schedule: entries that each come round on days of their own at
// a time of day, beside the one task of the main window. What an entry is, how
// set.ini and the command line write its days and its line, where its next
// occurrence lies, and which operation wins when two fall in the same second.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/date_time.h"
#include "i18n/text_catalogue.h"
#include "power/power_operation.h"
#include "schedule/repeat_rules.h"

namespace morvane {

// Days of the week as bits: bit d is day d of DayOfWeek, 0 Sunday to 6 Saturday.
using DaySet = unsigned;
inline constexpr DaySet kNoDays = 0;
inline constexpr DaySet kEveryDay = 0x7F;
inline constexpr DaySet kMondayToFriday = 0x3E;
inline constexpr DaySet kSaturdayAndSunday = 0x41;

constexpr DaySet DayBit(int dayOfWeek) { return DaySet{1} << dayOfWeek; }

// The days a Repeat choice comes round on; Once is any day.
DaySet DaysOf(Repeat repeat);

struct ScheduleEntry {
    bool on = true;
    DaySet days = kEveryDay;  // never kNoDays in an entry that was read or made
    TimeOfDay time;
    PowerOperation operation = PowerOperation::Shutdown;
    bool wake = false;
    // Skip Next: the local date of the one occurrence set aside; none when
    // nothing is skipped.
    std::optional<CivilDate> skipped;
    friend bool operator==(const ScheduleEntry&, const ScheduleEntry&) = default;
};

// The days as set.ini and the command line write them: "daily", "mon-fri",
// "weekend", or the days in Monday-first order joined by commas
// ("mon,wed,fri"). kNoDays gives an empty text.
std::wstring DaysWord(DaySet days);
// Any letter case; "daily", "weekdays", "weekend", or a comma list of day
// names (three letters: sun mon tue wed thu fri sat) and ranges of them
// ("mon-fri"; a range may run across the week's end: "fri-mon"). Blanks
// around the items are allowed. nullopt for anything else, or no day at all.
std::optional<DaySet> ParseDays(std::wstring_view text);

// One entry as a line of its own: "on mon-fri 23:00 shutdown wake", with
// "off" for an entry switched off, "wake" only when set, and a skip as
// " skip 2026-12-18" at the end. Operation words are the command line's:
// shutdown restart logoff hibernate lock monitoroff sleep.
std::wstring EntryLine(const ScheduleEntry& entry);
// The words of EntryLine in that order, any letter case and any run of
// blanks between them; "on"/"off" may be left out (on). nullopt for
// anything else: an unknown word, a time out of range (24:00, 7:60), no days.
std::optional<ScheduleEntry> ParseEntryLine(std::wstring_view line);

// The entry's first occurrence whose moment on the UTC time line lies after
// afterUtc, on one of its days, from the day of nowLocal (the clock's reading
// now), with the rules of NextRepeatOccurrence; the occurrence on the skipped
// date, if any, is passed over. Whether the entry is on does not count here.
std::optional<NextOccurrence> NextEntryOccurrence(const ScheduleEntry& entry, DateTime nowLocal, double afterUtc,
                                                  const Clock& clock,
                                                  RepeatedHour repeatedHour = RepeatedHour::FirstPass);

// Of two operations due in the same second, the one carried out: the first in
// the order Shutdown, Restart, Hibernation, Sleep, Log Off, Lock, Close Monitor.
PowerOperation Stronger(PowerOperation a, PowerOperation b);

// The user's short names of the days, Sunday first, and the day the user's
// week starts on (0 Sunday to 6 Saturday), as the locale gives them.
struct WeekNames {
    std::array<std::wstring, 7> shortNames;
    int firstDay = 1;
};

// The days as the schedule's list shows them: "Every day", "Monday to
// Friday", "Saturday and Sunday", or the short names in the user's week
// order joined by the catalogue's separator.
std::wstring DaysText(DaySet days, const WeekNames& week, const TextCatalogue& texts = EnglishTexts());

}  // namespace morvane
