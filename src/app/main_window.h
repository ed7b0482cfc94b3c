#pragma once
// The main window Fmain: the controls and both menus, bound to the task rules,
// the power executor, the settings, the languages and Auto Run. The radio
// buttons, the fields and the menu marks are the state the user sees; the task's
// target and the language picked in this run are the only values beside them.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "about/about_window.h"
#include "app/menus.h"
#include "app/warning_window.h"
#include "power/power_operation.h"
#include "schedule/command_line.h"
#include "schedule/task_schedule.h"
#include "settings/settings_file.h"
#include "win32/alarm.h"
#include "win32/controls/bevel.h"
#include "win32/controls/button.h"
#include "win32/controls/combo_box.h"
#include "win32/controls/date_picker.h"
#include "win32/controls/label.h"
#include "win32/controls/panel.h"
#include "win32/controls/radio_button.h"
#include "win32/controls/status_bar.h"
#include "win32/form.h"
#include "win32/menu.h"
#include "win32/mirrored_choice.h"
#include "win32/timer.h"
#include "win32/tray_icon.h"

class MainWindow : public ui::Form {
public:
    MainWindow(ui::Application& app, const ui::Platform& platform);
    ~MainWindow() override;

    morvane::TaskSchedule& Schedule() { return schedule_; }
    // The language last picked from the Language menu in this run; empty until then.
    const std::wstring& CurrentLanguage() const { return currentLanguage_; }
    void SetCurrentLanguage(std::wstring language) { currentLanguage_ = std::move(language); }

    // The settings file: read into the controls, written from them.
    std::wstring SettingsFilePath() const;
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
    void CreateControls();
    void CreateMenus();
    void BindMenuCommand(const MenuRow& row, ui::MenuItem* item);
    void BindFields();

    // Start-up and shut-down.
    void ReadSettingsBeforeControls();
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
    morvane::ScheduleMode SelectedMode() const;
    morvane::TimingFields TimingFields() const;
    morvane::CountdownFields CountdownFields() const;
    void TimingFieldEdited();
    void CountdownFieldEdited();
    void RangeTestOnExit(ui::ComboBox& field, int highest);
    // Sets the tick and the alarm for the next moment the task needs a look;
    // whether the status bar is on screen, when the window knows it better.
    void Reschedule(std::optional<bool> statusShown = std::nullopt);
    // The status text of a running task, as a tick would show it now.
    void RefreshStatus();

    // The warning before firing.
    WarningWindow& Warning();
    void UpdateWarning();
    void PostponeTask();
    void FireNow();

    // The operations.
    std::optional<morvane::PowerOperation> SelectedOperation() const;
    void SelectOperation(std::optional<morvane::PowerOperation> operation);
    void OneKey(morvane::PowerOperation operation);
    void Execute(morvane::PowerOperation operation);

    // The notification area.
    void ShowTrayBalloon(UINT timeoutMs, const std::wstring& title, const std::wstring& text);
    void HideToTray();
    // "Restore" brings a minimized start back minimized, as a taskbar button;
    // with restore the window comes back restored and in front.
    void ShowFromTray(bool restore = false);
    void TrayIconClicked();
    void ShowTrayHint();

    // Languages, Auto Run, Help and About.
    // Applies a language's files to the windows given; true when any was found.
    bool Translate(const std::wstring& language, const std::vector<ui::Form*>& forms) const;
    void LanguagePicked(const ui::MenuItem& item);
    void AutoRunPicked(bool fromTray);
    void ShowAbout();

    morvane::TaskSchedule schedule_;
    std::wstring currentLanguage_;
    // The language whose files the windows show: read at start or picked since.
    std::wstring appliedLanguage_;
    // The settings as read before the controls were made, until loaded into them.
    std::optional<Settings> earlySettings_;
    bool shutDown_ = false;
    bool minimizedStart_ = false;

    ui::UniqueFont fieldFont_;
    ui::UniqueIcon trayPicture_;

    // The schedule panel.
    ui::ComboBox* hourBox_ = nullptr;
    ui::ComboBox* minuteBox_ = nullptr;
    ui::ComboBox* countBox_ = nullptr;
    ui::ComboBox* unitBox_ = nullptr;
    ui::DatePicker* datePicker_ = nullptr;
    ui::RadioButton* timingRadio_ = nullptr;
    ui::RadioButton* countdownRadio_ = nullptr;
    // The operation panel, in the order of PowerOperation.
    std::array<ui::RadioButton*, morvane::kPowerOperationCount> operationRadios_{};
    ui::StatusBar* statusBar_ = nullptr;

    ui::Timer* tickTimer_ = nullptr;
    ui::TrayIcon* trayIcon_ = nullptr;
    ui::MainMenu* mainMenu_ = nullptr;
    ui::PopupMenu* trayMenu_ = nullptr;
    // The running marks: whether a task was started or stopped last.
    ui::MenuItem* startItem_ = nullptr;
    ui::MenuItem* stopItem_ = nullptr;

    std::unique_ptr<ui::MirroredChoice> timingMode_;
    std::unique_ptr<ui::MirroredChoice> countdownMode_;
    std::array<std::unique_ptr<ui::MirroredChoice>, morvane::kPowerOperationCount> operationType_;
    std::unique_ptr<ui::MirroredChoice> operationHints_;
    std::unique_ptr<ui::MirroredChoice> autoRun_;
    std::unique_ptr<ui::MirroredChoice> warnBeforeFiring_;

    // Rings at the start of the target's second, for firing on the dot.
    ui::Alarm alarm_;
    std::unique_ptr<WarningWindow> warning_;
    std::unique_ptr<AboutWindow> about_;
};

// The text of the status bar while no task runs.
inline constexpr wchar_t kIdleBanner[] = L"Ready";
