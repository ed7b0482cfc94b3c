// Each menu row of a choice becomes a row of its binding, beside the radio
// button of the same value; the other rows are commands, bound by the window.

#include "app/choice_views.h"

#include "app/menus.h"

using morvane::PowerOperation;
using morvane::ScheduleMode;

// Walks the menu table once, sorting rows by command: modes, operations and repeats gather in
// local lists, as each becomes one binding with many rows, while an on/off choice gets a binding
// of its own on the spot.
ChoiceViews::ChoiceViews(TaskChoices& choices, const MainControls& controls, std::span<ui::MenuItem* const> mainItems,
                         std::span<ui::MenuItem* const> trayItems, const PickSteps& steps)
{
    std::vector<ui::ChoiceBinding<ScheduleMode>::Row> modeRows;
    std::vector<ui::ChoiceBinding<PowerOperation>::Row> operationRows;
    std::vector<ui::ChoiceBinding<morvane::Repeat>::Row> repeatRows;
    const auto rows = MenuRows();
    // One index serves the table and both item lists, with no check of length: the spans must have
    // an entry for each table row, nullptr where a menu has no such item.
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuRow& row = rows[i];
        ui::MenuItem* mainItem = mainItems[i];
        ui::MenuItem* trayItem = trayItems[i];
        const auto flag = [&](morvane::Flag & choice) -> auto&
        {
            // The binding lives on the heap, so the reference returned here stays good when flags_
            // grows and moves its pointers.
            return *flags_.emplace_back(std::make_unique<ui::ChoiceBinding<morvane::FlagOn>>(
                choice, std::vector<ui::ChoiceBinding<morvane::FlagOn>::Row>{
                            {.value = morvane::FlagOn::On, .mainItem = mainItem, .trayItem = trayItem}}));
        };
        switch (row.command) {
        case MenuCommand::TimingMode:
            modeRows.push_back({ScheduleMode::Timing, controls.timingRadio, mainItem, trayItem});
            break;
        case MenuCommand::CountdownMode:
            modeRows.push_back({ScheduleMode::Countdown, controls.countdownRadio, mainItem, trayItem});
            break;
        case MenuCommand::EventMode:
            modeRows.push_back({ScheduleMode::Event, controls.eventRadio, mainItem, trayItem});
            break;
        case MenuCommand::OperationType:
            // The operation is read unchecked, so a table row with this command must name one; the
            // same holds for the value of a Repeat row.
            operationRows.push_back({*row.operation, &controls.RadioOf(*row.operation), mainItem, trayItem});
            break;
        case MenuCommand::Repeat:
            repeatRows.push_back({.value = *row.repeat, .mainItem = mainItem, .trayItem = trayItem});
            break;
        case MenuCommand::Wake:
            flag(choices.wake);
            break;
        case MenuCommand::LetProgramsSave:
            flag(choices.letProgramsSave);
            break;
        case MenuCommand::OperationHints:
            flag(choices.operationHints);
            break;
        case MenuCommand::AutoRun:
            flag(choices.autoRun).onPicked = steps.autoRun;
            break;
        case MenuCommand::WarnBeforeFiring:
            // The binding passes on which menu was used, which this step does not need. The step
            // is copied into the lambda, as steps is only a reference to the caller's object.
            flag(choices.warnBeforeFiring).onPicked = [step = steps.warnBeforeFiring](bool) { step(); };
            break;
        default:
            break;
        }
    }
    // What counts as use for no input has no menu items: its check boxes only.
    for (const auto& [choice, box] : {std::pair{&choices.filmIsUse, controls.filmIsUseBox},
                                      std::pair{&choices.onlyKeyboardMouse, controls.onlyKeyboardMouseBox}})
        flags_.push_back(std::make_unique<ui::ChoiceBinding<morvane::FlagOn>>(
            *choice, std::vector<ui::ChoiceBinding<morvane::FlagOn>::Row>{{.value = morvane::FlagOn::On, .box = box}}));
    // Made after the loop because the rows are moved in, so each list must be complete by now.
    mode_ = std::make_unique<ui::ChoiceBinding<ScheduleMode>>(choices.mode, std::move(modeRows));
    operation_ = std::make_unique<ui::ChoiceBinding<PowerOperation>>(choices.operation, std::move(operationRows));
    repeat_ = std::make_unique<ui::ChoiceBinding<morvane::Repeat>>(choices.repeat, std::move(repeatRows));
}
