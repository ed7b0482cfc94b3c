// The main window's start-up and shut-down, the command lines it hands on, and
// its own messages: minimize and close hide it to the tray, a close request from
// outside ends the program, and when Windows ends the session the program saves
// and goes at once.

#include <utility>

#include "about/about_window.h"
#include "app/command_request.h"
#include "app/main_window.h"
#include "i18n/language_catalogue.h"
#include "i18n/user_language.h"
#include "win32/application.h"

void MainWindow::StartUp()
{
    fields_->ShowToday(Sys().clock.Now());

    if (morvane::IsRefusedLanguageCode(GetUserLanguageCode(Sys().shell))) {
        ShowMessage(L"Morvane do not support this platform!");
        // The loop ends as soon as it runs, through the usual shut-down, so the
        // settings read below are written back.
        App().Terminate();
    }

    LoadSettings();
    preferences_.ReadAutoRun();
}

void MainWindow::CarryOut(const morvane::CommandLine& command)
{
    // "-s": only the tray icon shows, and the window's first showing is a
    // minimized one.
    if (command.startHidden)
        StartMinimized();
    Guarded([&] {
        if (const std::wstring refusal = Request(command); !refusal.empty())
            Report().ShowError(refusal);
    });
}

std::wstring MainWindow::Request(const morvane::CommandLine& command)
{
    const ui::Platform& sys = Sys();
    std::wstring refusal = CarryOutCommand(command, sys.clock, sys.power, sys.programs, choices_, *fields_, *runner_,
                                           *schedule_);
    // A rate of a quiet network is a setting no choice holds.
    saver_->Changed();
    return refusal;
}

void MainWindow::StartMinimized()
{
    App().SetStartMinimized(true);
    tray_->StartMinimized();
}

// Runs once, when the window goes or when Windows ends the session.
void MainWindow::SaveAndRemoveIcon()
{
    if (std::exchange(savedAtEnd_, true))
        return;
    // A failed save is reported, unless it was already, and the icon then
    // goes with its component.
    saver_->Now();
    tray_->RemoveIcon();
}

void MainWindow::LoadSettings()
{
    LoadStored(preferences_.ReadStored(), *fields_, preferences_, *runner_, *schedule_);
    // The status was set before the stored language was known.
    runner_->LanguageChanged();
    schedule_->LanguageChanged();
    // What was just read needs no writing back.
    saver_->InStep();
}

void MainWindow::SaveSettings() { SaveStored(*fields_, *runner_, *schedule_, preferences_); }

// The About window is made at its first showing, not at start: the first
// showing of the main window comes sooner. A language picked before then
// reaches it as it would have reached it open.
void MainWindow::ShowAbout()
{
    AboutWindow* about = nullptr;
    for (ui::Form* form : App().Forms())
        if (auto* open = dynamic_cast<AboutWindow*>(form))
            about = open;
    if (!about) {
        about_ = std::make_unique<AboutWindow>(App(), Sys(), Handle());
        about = about_.get();
        preferences_.TranslateLateWindow(*about, true);
    }
    if (!about->IsShowing())
        about->ShowModal();
}

// The Schedule window, too, is made at its first showing.
void MainWindow::ShowSchedule()
{
    if (!scheduleWindow_)
        scheduleWindow_ = std::make_unique<ScheduleWindow>(
            App(), Sys(), Handle(), *schedule_, preferences_.Texts(), ScheduleWindow::Locale{},
            [this](ui::Form& window) { preferences_.TranslateLateWindow(window, false); });
    if (!scheduleWindow_->IsShowing())
        scheduleWindow_->ShowModal();
}

LRESULT MainWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_SYSCOMMAND:
        // The whole value: a minimize or close hides to the tray, every other
        // command (the monitor-power one included) goes to the default handling.
        if (wp == SC_MINIMIZE || wp == SC_CLOSE) {
            tray_->HideWindow();
            return 0;
        }
        return Form::WindowProc(msg, wp, lp);
    case WM_CLOSE:
        // A close request from outside the program ends it like "Exit"; the
        // main window never refuses to close and asks nothing.
        App().Terminate();
        return 0;
    case WM_COPYDATA:
        return handOver_.Received(*reinterpret_cast<const COPYDATASTRUCT*>(lp), savedAtEnd_);
    case WM_SHOWWINDOW:
        // Shown or hidden some other way (another program, the system): the
        // status text and the ticks follow. The window is not visible yet.
        // Messages that come while the window is being made find no task.
        if (runner_)
            runner_->WindowChanged(wp != FALSE);
        return Form::WindowProc(msg, wp, lp);
    case WM_SIZE:
        // Minimized or restored from the taskbar.
        if (runner_)
            runner_->WindowChanged();
        return Form::WindowProc(msg, wp, lp);
    case WM_TIMECHANGE:
        if (schedule_) {
            runner_->ClockChanged();
            schedule_->ClockChanged();
        }
        return 0;
    case WM_POWERBROADCAST:
        if (!schedule_)
            return TRUE;
        if (wp == PBT_APMSUSPEND) {
            runner_->Suspending();
            schedule_->Suspending();
        } else if (wp == PBT_APMRESUMEAUTOMATIC || wp == PBT_APMRESUMESUSPEND) {
            runner_->Resumed();
            schedule_->Resumed();
        } else if (wp == PBT_POWERSETTINGCHANGE && lp) {
            const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(lp);
            runner_->PowerSettingChanged(setting->PowerSetting, setting->Data, setting->DataLength);
        }
        return TRUE;
    case WM_INPUT:
        // Only while a No Input task counts the keyboard and mouse alone; the
        // system is left to free the input's data.
        if (runner_)
            runner_->KeyboardMouseInput();
        return Form::WindowProc(msg, wp, lp);
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wp) {
            // Windows may end the process as soon as this returns.
            Guarded([this] { SaveAndRemoveIcon(); });
            Sys().process.ExitProcess(0);
        } else if (sessionEnd_) {
            // The session end was called off, perhaps one we asked for.
            sessionEnd_->SessionGoesOn();
        }
        return 0;
    default:
        return Form::WindowProc(msg, wp, lp);
    }
}
