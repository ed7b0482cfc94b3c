#pragma once
// The main window Fmain. Its controls and menu items are the program's state;
// the handlers below carry the behaviour. They are defined in the subsystem each
// belongs to (schedule/, power/, ...).

#include "power/power_operation.h"
#include "common/date_time.h"
#include "win32/controls.h"
#include "win32/form.h"
#include "win32/menu.h"
#include "win32/timer.h"
#include "win32/tray_icon.h"

class TFmain : public ui::Form {
public:
    TFmain();
    ~TFmain() override;

    // The moment the armed task fires; exactly 0 when no task has a target.
    morvane::DateTime TargetTime = 0;
    // The language last picked from the Language menu in this run; empty until then.
    std::wstring CurrentLanguage;

    // Schedule panel.
    ui::Panel* TntPanel1;
    ui::RadioButton* Rtiming;
    ui::Label* LDate;
    ui::DatePicker* DateTimePicker1;
    ui::Label* Ltime;
    ui::ComboBox* CBHour;
    ui::Label* LHour;
    ui::ComboBox* CBMinute;
    ui::Label* LMinute;
    ui::RadioButton* Rtimecount;
    ui::ComboBox* CBCount;
    ui::Bevel* Bevel1;
    ui::ComboBox* CBUnit;
    ui::Label* Llater;
    // Operation type panel.
    ui::Panel* TntPanel2;
    ui::RadioButton* RShutdown;
    ui::RadioButton* RReboot;
    ui::RadioButton* RLogoff;
    ui::RadioButton* Rhibernation;
    ui::RadioButton* RLock;
    ui::RadioButton* RCloseMonitor;
    // Command panel.
    ui::Panel* TntPanel3;
    ui::Button* BStart;
    ui::Button* BStop;
    ui::StatusBar* TntStatusBar1;

    ui::Timer* TimerTime;
    ui::TrayIcon* TrayIcon1;
    ui::PopupMenu* PopupMenu1;

    // Main menu.
    ui::MainMenu* TntMainMenu1;
    ui::MenuItem *NItem, *N4, *Ntiming, *Ntimecount, *N8, *NShutdown, *NReboot, *NLogOff, *NHibernation, *NLock,
        *NcloseMonitor, *N18, *NAutoRun, *N5, *NExit;
    ui::MenuItem *NKeyShutDown, *NShutdownKey, *NReBootKey, *NLogOffKey, *NHibernationKey, *NLockKey,
        *NCloseMonitorkey, *N7, *NShowHint;
    ui::MenuItem *Nlanguage, *NEnglish, *NDeutsch, *NFrench, *NSpanish, *NItalian, *NJapanese;
    ui::MenuItem *Nhelp, *NHelps, *NHomePage, *N20, *NAbout;

    // Tray menu.
    ui::PopupMenu* TntPopupMenu1;
    ui::MenuItem *NNShowWindow, *N2, *NStart, *NStop, *N1;
    ui::MenuItem *NNitem, *N9, *NNtiming, *NNtimecount, *N13, *NNShutdown, *NNreboot, *NNlogoff, *NNHibernation,
        *NNLock, *NNCloseMonitor, *N12, *NNAutoRun;
    ui::MenuItem *NNOneKey, *NNShutdownkey, *NNRebootKey, *NNLogoffKey, *NNHibernationKey, *NNLockKey,
        *NNCloseMonitorKey, *N22, *NNShowHint;
    ui::MenuItem *NNLanguage, *NNEnglish, *NNGerman, *NNFrench, *NNSpanish, *NNItalian, *NNJapanese;
    ui::MenuItem *NNHelps, *NNHelp, *NNHomepage, *N6, *NNAbout, *N3, *NNExit;

    // Task start and stop.
    void BStartClick();
    void BStopClick();
    // The 50 ms tick: time left, idle return, firing.
    void TimerTimeTimer();

    // Living in the notification area.
    void TrayIcon1Click();
    void TrayIcon1DblClick();
    void TrayIcon1MouseMove();
    void NNShowWindowClick();
    void NExitClick();
    void NNExitClick();

    // Scheduling mode: two radio buttons, mirrored by both menus.
    void RtimingClick();
    void RtimecountClick();
    void NtimingClick();
    void NTimecountClick();
    void NNTimingClick();
    void NNtimecountClick();

    // Time entry fields.
    void DateTimePicker1CloseUp();
    void DateTimePicker1Change();
    void DateTimePicker1Enter();
    void CBHourChange();
    void CBHourCloseUp();
    void CBHourContextPopup(bool& handled);
    void CBHourEnter();
    void CBHourExit();
    void CBHourKeyPress(wchar_t& key);
    void CBMinuteChange();
    void CBMinuteEnter();
    void CBMinuteExit();
    void CBMinuteKeyPress(wchar_t& key);
    void CBCountChange();
    void CBCountCloseUp();
    void CBCountEnter();
    void CBCountExit();
    void CBCountKeyPress(wchar_t& key);
    void CBUnitChange();
    void CBUnitEnter();
    void CBUnitKeyPress(wchar_t& key);

    // Operation type: each radio button and its items in both menus stay in step.
    void RShutdownClick();
    void RRebootClick();
    void RLogoffClick();
    void RhibernationClick();
    void RLockClick();
    void RCloseMonitorClick();
    void NShutdownClick();
    void NRebootClick();
    void NlogOffClick();
    void NHibernationClick();
    void NLockClick();
    void NCloseMonitorClick();
    void NNShutdownClick();
    void NNReBootClick();
    void NNLogoffClick();
    void NNHibernationClick();
    void NNLockClick();
    void NNCloseMonitorClick();

    // One-key commands and the "Operation Hints" option.
    void NShutdownKeyClick();
    void NReBootKeyClick();
    void NLogOffKeyClick();
    void NHibernationKeyClick();
    void NLockKeyClick();
    void NCloseMonitorkeyClick();
    void NShowHintClick();
    void NNShowHintClick();

    // The settings file.
    static std::wstring SettingsFilePath();
    void LoadSettings();
    void SaveSettings();

    // The Language items of both menus.
    void NEnglishClick(ui::MenuItem* sender);

    // Auto Run: the shortcut in the Startup folder.
    static std::wstring AutoRunShortcutPath();
    static bool AutoRunShortcutExists();
    void NAutoRunClick();
    void NNAutoRunClick();

    // Help, homepage and About.
    void NHelpsClick();
    void NHomePageClick();
    void NAboutClick();

    // Start-up: the state of the last run, the locale gate, Auto Run, "-s".
    void TntFormCreate();
    // The window stays hidden until shown from the tray, and then comes up minimized.
    void StartMinimized();

    // Shut-down: runs once, when the window goes or when Windows ends the session.
    void TntFormDestroy();
    bool TntFormCloseQuery();

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void RescaleOwnResources() override;

private:
    bool destroyed_ = false;
    bool minimizedStart_ = false;
    void SwitchAutoRun(ui::MenuItem* picked, ui::MenuItem* twin, const std::wstring& arguments);
    // The three views of one operation type.
    struct TypeViews {
        ui::RadioButton* radio;
        ui::MenuItem* mainItem;
        ui::MenuItem* trayItem;
    };
    TypeViews ViewsOf(morvane::PowerOperation operation) const;
    void TypeRadioClicked(morvane::PowerOperation operation);
    void TypeItemPicked(morvane::PowerOperation operation, bool fromTray);
    void OneKey(morvane::PowerOperation operation, const wchar_t* question);

    void CreateControls();
    void CreateMainMenu();
    void CreateTrayMenu();
    void BindEvents();
    // Fires-at-once steps shared by every successful Start.
    void ArmTask();
    void ShowTrayBalloon(UINT timeoutMs, const std::wstring& title, const std::wstring& text);
    // Hides the window to the notification area.
    void HideToTray();
    void ShowFromTray();
    void ModeRadioClicked(ui::RadioButton* radio, ui::MenuItem* mainItem, ui::MenuItem* trayItem,
                          ui::Control* firstField);
    void ModeItemPicked(ui::MenuItem* picked, ui::MenuItem* twin, ui::RadioButton* radio);
    void TimingRearm();
    void CountdownRearm();
    void RangeTestOnExit(ui::ComboBox* field, int highest);

    ui::UniqueFont fieldFont_;
    ui::UniqueIcon trayIcon_;
};

// The text of the status bar while no task runs.
inline constexpr wchar_t kIdleBanner[] = L"Ready";
