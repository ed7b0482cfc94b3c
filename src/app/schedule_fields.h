#pragma once
// The schedule panel's fields as the task rules read them: the date, hour and
// minute of a timing task, the count and unit of a countdown, the event, its
// count and unit or its program. Digits only, the
// range test when a field is left, the mode of a field entered, and the focus
// moving on to the next field; an edit is told to the task.

#include <functional>

#include "app/main_controls.h"
#include "common/choice.h"
#include "i18n/text_catalogue.h"
#include "schedule/command_line.h"
#include "schedule/event_rules.h"
#include "schedule/task_schedule.h"
#include "settings/settings_file.h"

class ScheduleFields {
public:
    ScheduleFields(ui::Form& window, const MainControls& controls, morvane::Choice<morvane::ScheduleMode>& mode,
                   const morvane::TextCatalogue& texts = morvane::EnglishTexts());

    morvane::TimingFields Timing() const;
    // The hour and minute as a time of day, when both are in range.
    std::optional<morvane::TimeOfDay> WholeTime() const;
    morvane::CountdownFields Countdown() const;
    // A timing task's fields, set to a moment or to a time of day on a date.
    void ShowTarget(morvane::DateTime target);
    void ShowTimeOfDay(morvane::CivilDate date, int hour, int minute);
    void ShowDate(morvane::CivilDate date);
    void ShowCountdown(const morvane::CountdownRequest& countdown);
    void ShowToday(morvane::DateTime now);
    // The event task's fields; a program not in the list is added to it.
    morvane::EventRequest Event() const;
    void ShowEvent(const morvane::EventRequest& event);
    // Lists the running programs with a window afresh, keeping the one picked.
    void RefreshPrograms();

    void Load(const Settings& stored);
    // The fields' part of the settings record.
    void SaveInto(Settings& settings) const;

    std::function<void()> onTimingEdited;
    std::function<void()> onCountdownEdited;
    std::function<void()> onEventEdited;

private:
    void RangeTestOnExit(ui::ComboBox& field, int highest);
    // The count and unit, or the program, as the event picked asks, while the
    // event's mode is chosen.
    void ShowEventKindFields();
    void ShowPrograms(std::vector<std::pair<std::wstring, std::wstring>> programs, const std::wstring& picked);

    ui::Form& window_;
    const morvane::TextCatalogue& texts_;
    const MainControls& c_;
    const morvane::Choice<morvane::ScheduleMode>& mode_;
    // The full path of each entry of the program list, in its order.
    std::vector<std::wstring> programPaths_;
};
