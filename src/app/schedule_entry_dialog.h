#pragma once
// The dialog FScheduleEntry, in which one entry of the standing schedule is
// set up: its days in the user's week order, its time of day, its operation
// and whether it wakes the computer. Made hidden with the schedule's window,
// which owns it, and shown modally for each Add and Edit.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "i18n/text_catalogue.h"
#include "power/power_operation.h"
#include "schedule/standing_schedule.h"
#include "win32/controls/button.h"
#include "win32/controls/check_box.h"
#include "win32/controls/combo_box.h"
#include "win32/controls/radio_button.h"
#include "win32/form.h"

class ScheduleEntryDialog : public ui::Form {
public:
    ScheduleEntryDialog(ui::Application& app, const ui::Platform& platform, HWND owner,
                        const morvane::TextCatalogue& texts);

    // Why an operation cannot be chosen; none when it can.
    using Unavailable = std::function<std::optional<std::wstring>(morvane::PowerOperation)>;

    // Shows the entry and waits for OK or Cancel: the entry as OK left it (its
    // on/off and skip as they were), none on Cancel.
    std::optional<morvane::ScheduleEntry> Edit(const morvane::ScheduleEntry& entry, const morvane::WeekNames& week,
                                               const Unavailable& unavailable);

    // Edit step by step: the fields set from an entry, and OK pressed.
    void Show(const morvane::ScheduleEntry& entry, const morvane::WeekNames& week, const Unavailable& unavailable);
    void Accept();

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Choose(morvane::PowerOperation operation);
    void TickDays(morvane::DaySet days);
    morvane::DaySet TickedDays() const;
    // Refused: the message, and the focus back on the field to mend.
    void Refuse(const std::wstring& text, ui::Control& field);
    void Close();

    const morvane::TextCatalogue& texts_;
    // The boxes in the order the user's week runs, and the day each one stands for.
    std::array<ui::CheckBox*, 7> dayBoxes_{};
    std::array<int, 7> dayOf_{};
    ui::ComboBox* hourBox_;
    ui::ComboBox* minuteBox_;
    std::array<ui::RadioButton*, morvane::kPowerOperationCount> operationRadios_{};
    ui::CheckBox* wakeBox_;
    morvane::PowerOperation operation_ = morvane::PowerOperation::Shutdown;
    // What the dialog does not show, kept as it came.
    morvane::ScheduleEntry shown_;
    std::optional<morvane::ScheduleEntry> result_;
};
