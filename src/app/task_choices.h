#pragma once
// The user's selections for the task, held once so that the radio buttons, both
// menus, the settings file and the task never disagree: ChoiceViews and
// TrayBinder show them, Preferences reads and writes them with the settings,
// SettingsSaver follows their changes, and the task and a command line read and
// set them. A new option is a member here and a place in each of those that
// needs to know it.

#include "common/choice.h"
#include "power/power_operation.h"
#include "schedule/event_rules.h"
#include "schedule/repeat_rules.h"
#include "schedule/schedule_mode.h"

// Whether a task was started or stopped last: the tray menu's marks and hint.
enum class RunMark { Started, Stopped };

struct TaskChoices {
    morvane::Choice<morvane::ScheduleMode> mode{morvane::ScheduleMode::Timing};
    morvane::Choice<morvane::PowerOperation> operation{morvane::PowerOperation::Shutdown};
    morvane::Flag operationHints{true};
    morvane::Flag autoRun;
    morvane::Flag warnBeforeFiring;
    // The days a timing task comes round on; none is taken as Once.
    morvane::Choice<morvane::Repeat> repeat{morvane::Repeat::Once};
    // The alarm of a clock task wakes a sleeping computer.
    morvane::Flag wake;
    // A shutdown or restart lets programs with unsaved work ask their user
    // first, instead of ending them.
    morvane::Flag letProgramsSave;
    // What counts as use while a No Input task counts: a film playing, and
    // input from other devices than the keyboard and the mouse.
    morvane::Flag filmIsUse{true};
    morvane::Flag onlyKeyboardMouse;
    // Below this many bytes a second the network counts as quiet for an event
    // task; a setting of its own, which no control shows.
    double quietBytesPerSecond = morvane::kDefaultQuietBytesPerSecond;
    // The same for the disks.
    double diskBytesPerSecond = morvane::kDefaultDiskBytesPerSecond;
    // Which of Start and Stop came last, whatever the task did since (it may
    // have fired): the tray's marks. Neither before the first, nor after a
    // Start refused.
    morvane::Choice<RunMark> lastStartOrStop;

    // The schedule's own word for no mode is an empty choice here.
    morvane::ScheduleMode SelectedMode() const { return mode.Value().value_or(morvane::ScheduleMode::None); }
    morvane::Repeat SelectedRepeat() const { return repeat.Value().value_or(morvane::Repeat::Once); }
    morvane::IdleUse IdleUse() const { return {filmIsUse.IsOn(), onlyKeyboardMouse.IsOn()}; }
    void SelectMode(morvane::ScheduleMode selected)
    {
        mode.Set(selected == morvane::ScheduleMode::None ? std::nullopt : std::optional(selected));
    }
};
