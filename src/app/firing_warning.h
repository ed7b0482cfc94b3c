#pragma once
// "Warn Before Firing": the warning window over the last minute of a task, made
// the first time it is needed, and its three answers: postpone the task, cancel
// it, or carry it out now.

#include <functional>
#include <memory>

#include "app/preferences.h"
#include "app/task_choices.h"
#include "app/warning_window.h"
#include "schedule/task_schedule.h"

class FiringWarning {
public:
    // What the answers do through the window that runs the task.
    struct TaskSteps {
        std::function<void()> stop;
        std::function<void()> reschedule;
        std::function<void()> refreshStatus;
        // A timing task's fields follow its target.
        std::function<void(morvane::DateTime target)> showTimingTarget;
        std::function<void(morvane::PowerOperation)> execute;
    };

    FiringWarning(ui::Form& owner, morvane::TaskSchedule& schedule, const TaskChoices& choices,
                  const Preferences& preferences, TaskSteps steps);

    // Shows the countdown while the task is in its warning time and the option
    // is on; otherwise a warning on screen goes.
    void Update();
    void Dismiss();
    void Postpone();
    void FireNow();

private:
    WarningWindow& Window();

    ui::Form& owner_;
    morvane::TaskSchedule& schedule_;
    const TaskChoices& choices_;
    const Preferences& preferences_;
    TaskSteps steps_;
    std::unique_ptr<WarningWindow> window_;
};
