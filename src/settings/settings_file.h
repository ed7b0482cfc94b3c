#pragma once
// The fields and choices the program remembers between runs, and set.ini in the
// program folder that holds them: read at start-up, and written whole, each
// time in one step, whenever what they hold may have changed.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "power/power_operation.h"
#include "schedule/event_rules.h"
#include "schedule/repeat_rules.h"
#include "schedule/schedule_mode.h"

struct Settings {
    std::wstring hour = L"0";
    std::wstring minute = L"0";
    std::wstring count = L"1";
    // The index in the unit list, as stored: anything, -1 for no entry.
    int unit = 0;
    morvane::ScheduleMode mode = morvane::ScheduleMode::Timing;
    std::optional<morvane::PowerOperation> operation = morvane::PowerOperation::Shutdown;
    bool showHint = true;
    // "Warn Before Firing": stored only while on, so that a file written by a
    // program that never had it stays byte for byte as it was.
    bool warn = false;
    // Read: the stored language, or the given default. Written only when not empty.
    std::wstring language;
    // The days a timing task comes round on, and whether it wakes the
    // computer: stored only while not Once and while on. Read, they always
    // hold a value (anything out of range is Once); to write, none leaves
    // what the file holds as it is, for a window that does not show them.
    std::optional<morvane::Repeat> repeat;
    std::optional<bool> wake;
    // A repeating timing task was armed when the program ended: the next start
    // arms it again. Stored only while one is; like the two above, none on
    // writing leaves the file's key alone.
    std::optional<bool> routine;
    // The event task's fields. Read, each at its default where missing or out
    // of range; written only while the event mode is selected, and otherwise
    // left in the file as they are, for the next time the mode is chosen.
    morvane::EventRequest event;
    // The rate below which the network counts as quiet, stored in whole KB/s
    // only while not the default.
    double quietBytesPerSecond = morvane::kDefaultQuietBytesPerSecond;
    double diskBytesPerSecond = morvane::kDefaultDiskBytesPerSecond;
    // "Let Programs Save First": stored only while on.
    bool saveFirst = false;
    // What counts as use for a No Input task, each stored only away from its
    // default: a film playing (on by default), and only the keyboard and mouse.
    bool filmIsUse = true;
    bool onlyKeyboardMouse = false;
    // The standing schedule: the lines of the section [Schedule], key and
    // value ("1" and "on mon-fri 23:00 shutdown wake"), in the file's order.
    // Read, always a list, empty without the section. To write, none leaves
    // the section as it is; a list makes it hold those keys and no other,
    // lines already there edited in their places and new ones after them.
    std::optional<std::vector<std::pair<std::wstring, std::wstring>>> schedule;
};

// The settings in the file, each missing or unreadable value at its default. Of
// the mode keys and of the operation keys the last that reads true wins; a group
// whose keys all read false selects nothing.
Settings ReadSettings(const std::wstring& path, const std::wstring& defaultLanguage);

// Writes every key in the file's long-standing order, a key already there in
// its place; the file's other lines stay as they are, and a file whose bytes
// would not change is not written at all. A value beyond plain ASCII turns
// the file UTF-16. The file is replaced whole, never left half written. Throws
// "Unable to write to <path>", for a read-only file or one that cannot be read.
void WriteSettings(const std::wstring& path, const Settings& settings);
