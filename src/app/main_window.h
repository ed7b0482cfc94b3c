#pragma once
// The main window Fmain: its controls and both menus, bound to the choices the
// user made (TaskChoices, the one place they are held), and the task's flow
// from Start to firing. The settings, languages and Auto Run (Preferences),
// the notification area (TrayBinder) and the warning (FiringWarning) are
// handled by classes of their own that the window binds.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "about/about_window.h"
#include "app/firing_warning.h"
#include "app/main_controls.h"
#include "app/menus.h"
#include "app/preferences.h"
#include "app/task_choices.h"
#include "app/tray_binder.h"
#include "power/power_operation.h"
#include "schedule/command_line.h"
#include "schedule/task_schedule.h"
#include "win32/alarm.h"
#include "win32/choice_binding.h"
#include "win32/form.h"
#include "win32/menu.h"
#include "win32/timer.h"
#include "win32/tray_icon.h"

class MainWindow : public ui::Form {
public:
    explicit MainWindow(const ui::Platform& platform);
    ~MainWindow() override;

    morvane::TaskSchedule& Schedule() { return schedule_; }
    TaskChoices& Choices() { return choices_; }
    // The language last picked from the Language menu in this run; empty until then.
    const std::wstring& CurrentLanguage() const { return preferences_.CurrentLanguage(); }
    void SetCurrentLanguage(std::wstring language) { preferences_.SetCurrentLanguage(std::move(language)); }

    // The settings file: the fields and the choices read from it and written to it.
    std::wstring SettingsFilePath() const { return preferences_.SettingsFilePath(); }
    void LoadSettings();
    void SaveSettings();

    // The window stays hidden until shown from the tray, and then comes up minimized.
    void StartMinimized();
    // What the command line asks for at start: "-s", arming, an operation.
    void CarryOut(const morvane::CommandLine& command);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void RescaleOwnResources() override;

private:
    void CreateMenus();
    void BindChoices(const std::vector<ui::MenuItem*>& mainItems, const std::vector<ui::MenuItem*>& trayItems);
    void BindMenuCommand(const MenuRow& row, ui::MenuItem* item);
    void BindFields();

    // Start-up and shut-down.
    void StartUp();
    void ShutDown();
    // Why a command cannot be carried out now; empty when it can.
    std::wstring RefusalOf(const morvane::CommandLine& command) const;
    void Request(const morvane::CommandLine& command);
    LRESULT HandedOver(const COPYDATASTRUCT& data);

    // The task.
    void Start();
    void Stop();
    void Tick();
    void ShowArmed();
    morvane::TimingFields TimingFields() const;
    morvane::CountdownFields CountdownFields() const;
    void ShowTimingTarget(morvane::DateTime target);
    void TimingFieldEdited();
    void CountdownFieldEdited();
    void RangeTestOnExit(ui::ComboBox& field, int highest);
    // Sets the tick and the alarm for the next moment the task needs a look;
    // whether the status bar is on screen, when the window knows it better.
    void Reschedule(std::optional<bool> statusShown = std::nullopt);
    // The status text of a running task, as a tick would show it now.
    void RefreshStatus();

    // The operations.
    void OneKey(morvane::PowerOperation operation);
    void Execute(morvane::PowerOperation operation);
    void ShowAbout();

    morvane::TaskSchedule schedule_;
    TaskChoices choices_;
    Preferences preferences_;
    bool shutDown_ = false;

    ui::UniqueFont fieldFont_;
    ui::UniqueIcon trayPicture_;
    MainControls controls_;
    ui::Timer* tickTimer_ = nullptr;
    ui::MainMenu* mainMenu_ = nullptr;
    ui::PopupMenu* trayMenu_ = nullptr;
    ui::MenuItem* startItem_ = nullptr;
    ui::MenuItem* stopItem_ = nullptr;

    std::unique_ptr<ui::ChoiceBinding<morvane::ScheduleMode>> modeBinding_;
    std::unique_ptr<ui::ChoiceBinding<morvane::PowerOperation>> operationBinding_;
    // Operation Hints, Auto Run and Warn Before Firing: menu items only.
    std::vector<std::unique_ptr<ui::ChoiceBinding<morvane::FlagOn>>> flagBindings_;

    // Rings at the start of the target's second, for firing on the dot.
    ui::Alarm alarm_;
    std::unique_ptr<TrayBinder> tray_;
    FiringWarning warning_;
    std::unique_ptr<AboutWindow> about_;
};

// The text of the status bar while no task runs.
inline constexpr wchar_t kIdleBanner[] = L"Ready";
