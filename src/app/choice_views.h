#pragma once
// The views of the user's choices: for each choice in TaskChoices, one binding
// over its radio buttons and its items in both menus. The rows come from the
// menu table and the main window's radio buttons; adding a value to a choice
// is a row there, not an edit here.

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
    // First: menu items only.
    std::vector<std::unique_ptr<ui::ChoiceBinding<morvane::FlagOn>>> flags_;
};
