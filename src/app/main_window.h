#pragma once
// The main window Fmain: its controls and both menus, bound to the choices the
// user made (TaskChoices, the one place they are held) and to the classes that
// act on them: the choices' radio buttons and menu items (ChoiceViews), the
// task's flow (TaskRunner), the fields (ScheduleFields), the settings,
// languages and Auto Run (Preferences), when the settings are written
// (SettingsSaver), the notification area (TrayBinder) and a second start's
// command line (HandOver). The window itself keeps its start-up and shut-down
// and its own messages.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "about/about_window.h"
#include "app/choice_views.h"
#include "app/firing_warning.h"
#include "app/hand_over.h"
#include "app/main_controls.h"
#include "app/menus.h"
#include "app/preferences.h"
#include "app/schedule_runner.h"
#include "app/schedule_window.h"
#include "app/schedule_fields.h"
#include "app/session_end_watch.h"
#include "app/settings_saver.h"
#include "app/task_choices.h"
#include "app/task_runner.h"
#include "app/tray_binder.h"
#include "power/power_operation.h"
#include "schedule/command_line.h"
#include "schedule/task_schedule.h"
#include "win32/alarm.h"
#include "win32/form.h"
#include "win32/menu.h"
#include "win32/timer.h"
#include "win32/tray_icon.h"

class MainWindow : public ui::Form {
public:
    MainWindow(ui::Application& app, const ui::Platform& platform);
    ~MainWindow() override;

    morvane::TaskSchedule& Schedule() { return runner_->Schedule(); }
    ScheduleRunner& StandingSchedule() { return *schedule_; }
    TaskChoices& Choices() { return choices_; }
    // The language last picked from the Language menu in this run; empty until then.
    const std::wstring& CurrentLanguage() const { return preferences_.CurrentLanguage(); }
    void SetCurrentLanguage(std::wstring language) { preferences_.SetCurrentLanguage(std::move(language)); }

    // The settings file: the fields and the choices read from it and written to
    // it; SaveSettings throws when the file cannot be written.
    void LoadSettings();
    void SaveSettings();

    // The window stays hidden until shown from the tray, and then comes up minimized.
    void StartMinimized();
    // What the command line asks for at start: "-s", arming, an operation.
    void CarryOut(const morvane::CommandLine& command);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void RescaleOwnResources() override;
    void TextsTranslated() override;

private:
    void CreateMenus();
    void BindChoicesAndCommands(const std::vector<ui::MenuItem*>& mainItems,
                                const std::vector<ui::MenuItem*>& trayItems);
    void BindMenuCommand(const MenuRow& row, ui::MenuItem* item);

    // Start-up, and the window's end or the session's: the last save, once.
    void StartUp();
    void SaveAndRemoveIcon();
    // Carries out a command line; why it could not be, when it was refused.
    std::wstring Request(const morvane::CommandLine& command);

    void ShowAbout();
    void ShowSchedule();
    // One holder's say on keeping the system awake.
    void HoldAwake(std::size_t holder, bool on);

    TaskChoices choices_;
    Preferences preferences_;
    bool savedAtEnd_ = false;

    ui::UniqueFont fieldFont_;
    MainControls controls_;
    std::unique_ptr<ScheduleFields> fields_;
    ui::MainMenu* mainMenu_ = nullptr;
    ui::PopupMenu* trayMenu_ = nullptr;
    ui::MenuItem* startItem_ = nullptr;
    ui::MenuItem* stopItem_ = nullptr;

    std::unique_ptr<ChoiceViews> choiceViews_;
    std::unique_ptr<SettingsSaver> saver_;

    std::unique_ptr<TrayBinder> tray_;
    std::unique_ptr<ui::Alarm> alarm_;
    std::unique_ptr<FiringWarning> warning_;
    std::unique_ptr<TaskRunner> runner_;
    std::unique_ptr<SessionEndWatch> sessionEnd_;
    // The standing schedule: its own alarm and warning beside the task's.
    std::unique_ptr<ui::Alarm> scheduleAlarm_;
    std::unique_ptr<FiringWarning> scheduleWarning_;
    std::unique_ptr<ScheduleRunner> schedule_;
    // Made at its first showing; it reads the schedule, so it goes first.
    std::unique_ptr<ScheduleWindow> scheduleWindow_;
    // The system is kept awake for a second woken for while the task or the
    // schedule holds it.
    std::array<bool, 2> awakeHolds_{};
    HandOver handOver_;
    std::unique_ptr<AboutWindow> about_;
};
