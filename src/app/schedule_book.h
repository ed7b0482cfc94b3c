#pragma once
// The standing schedule as its window reaches it: the entries in list order,
// each with its next occurrence, and the user's edits reported to the one
// owner of the list, who arms, stores and shows the change.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "power/power_operation.h"
#include "schedule/repeat_rules.h"
#include "schedule/standing_schedule.h"

class ScheduleBook {
public:
    struct Row {
        morvane::ScheduleEntry entry;
        // The occurrence it fires at next, past a skipped one; none while the
        // entry is off or has no occurrence within the calendar.
        std::optional<morvane::NextOccurrence> next;
    };

    virtual ~ScheduleBook() = default;

    // The readable entries, in list order; an index below counts in it.
    virtual std::vector<Row> Rows() const = 0;
    virtual void Add(const morvane::ScheduleEntry& entry) = 0;
    virtual void Replace(std::size_t index, const morvane::ScheduleEntry& entry) = 0;
    virtual void Remove(std::size_t index) = 0;
    virtual void SwitchOn(std::size_t index, bool on) = 0;
    // Skip Next, and its undo: skip sets aside the next occurrence of the
    // entry, or clears the skip set.
    virtual void Skip(std::size_t index, bool skip) = 0;

    // What a new entry starts from: the main window's time of day and operation.
    virtual morvane::ScheduleEntry NewEntry() const = 0;
    // Why an operation cannot be chosen on this computer, in the words the main
    // window gives; none when it can.
    virtual std::optional<std::wstring> Unavailable(morvane::PowerOperation operation) const = 0;

    // The rows changed (an edit, an occurrence come round, the clock, the
    // language): whoever shows them reads them again.
    std::function<void()> onChanged;
};
