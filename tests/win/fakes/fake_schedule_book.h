#pragma once
// The standing schedule's list as its window reaches it: rows a test sets,
// each edit recorded and carried out on them, and the window told at once.

#include <map>
#include <string>
#include <vector>

#include "app/schedule_book.h"

class FakeScheduleBook : public ScheduleBook {
public:
    std::vector<Row> rows;
    // Each edit as "Add", "Replace 1", "Remove 0", "SwitchOn 2 off", "Skip 0 on".
    std::vector<std::wstring> calls;
    // What a Skip sets aside.
    morvane::CivilDate skipDate{2026, 12, 18};
    morvane::ScheduleEntry newEntry;
    std::map<morvane::PowerOperation, std::wstring> unavailable;

    std::vector<Row> Rows() const override { return rows; }
    void Add(const morvane::ScheduleEntry& entry) override
    {
        calls.push_back(L"Add");
        rows.push_back({entry, std::nullopt});
        Changed();
    }
    void Replace(std::size_t index, const morvane::ScheduleEntry& entry) override
    {
        calls.push_back(L"Replace " + std::to_wstring(index));
        rows.at(index).entry = entry;
        Changed();
    }
    void Remove(std::size_t index) override
    {
        calls.push_back(L"Remove " + std::to_wstring(index));
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(index));
        Changed();
    }
    void SwitchOn(std::size_t index, bool on) override
    {
        calls.push_back(L"SwitchOn " + std::to_wstring(index) + (on ? L" on" : L" off"));
        rows.at(index).entry.on = on;
        Changed();
    }
    void Skip(std::size_t index, bool skip) override
    {
        calls.push_back(L"Skip " + std::to_wstring(index) + (skip ? L" on" : L" off"));
        rows.at(index).entry.skipped = skip ? std::optional(skipDate) : std::nullopt;
        Changed();
    }
    morvane::ScheduleEntry NewEntry() const override { return newEntry; }
    std::optional<std::wstring> Unavailable(morvane::PowerOperation operation) const override
    {
        const auto found = unavailable.find(operation);
        return found == unavailable.end() ? std::nullopt : std::optional(found->second);
    }

    void Changed() const
    {
        if (onChanged)
            onChanged();
    }
};
