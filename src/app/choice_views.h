#pragma once
// The views of the user's choices: for each choice in TaskChoices, one binding
// over its radio buttons and its items in both menus, so that a pick in any of
// them shows in all. The rows come from the menu table and the main window's
// radio buttons: another operation or set of days is a row there, as the row
// names its value; a mode or an on/off choice has a menu command of its own,
// which is matched to its choice here.

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "app/main_controls.h"
#include "app/task_choices.h"
#include "win32/choice_binding.h"
#include "win32/menu.h"

class ChoiceViews {
public:
    // What a user's pick from a menu does beyond changing the choice; a value
    // set by the program (a restored setting, a command line) never runs it.
    struct PickSteps {
        std::function<void(bool fromTray)> autoRun;
        std::function<void()> warnBeforeFiring;
    };

    // mainItems and trayItems hold, row by row of the menu table, the item made
    // for it or nullptr.
    ChoiceViews(TaskChoices& choices, const MainControls& controls, std::span<ui::MenuItem* const> mainItems,
                std::span<ui::MenuItem* const> trayItems, const PickSteps& steps);
    ChoiceViews(const ChoiceViews&) = delete;
    ChoiceViews& operator=(const ChoiceViews&) = delete;

private:
    std::unique_ptr<ui::ChoiceBinding<morvane::ScheduleMode>> mode_;
    std::unique_ptr<ui::ChoiceBinding<morvane::PowerOperation>> operation_;
    std::unique_ptr<ui::ChoiceBinding<morvane::Repeat>> repeat_;
    // Operation Hints, Auto Run, Warn Before Firing, Wake and Let Programs Save
    // First: menu items only; what counts as use for no input: check boxes only.
    std::vector<std::unique_ptr<ui::ChoiceBinding<morvane::FlagOn>>> flags_;
};
