// The main window's start-up and shut-down, its settings, and its own messages:
// minimize and close hide it to the tray, a close request from outside ends the
// program, and when Windows ends the session the program saves and goes at once.

#include <utility>

#include "about/about_window.h"
#include "app/main_window.h"
#include "app/single_instance.h"
#include "autorun/auto_run.h"
#include "common/app_error.h"
#include "i18n/language_catalogue.h"
#include "i18n/language_files.h"
#include "i18n/user_language.h"
#include "power/executor.h"
#include "settings/program_folders.h"
#include "settings/settings_file.h"
#include "win32/application.h"

void MainWindow::StartUp()
{
    schedule_.Stop();
    datePicker_->SetDate(morvane::DecodeDate(Sys().clock.Now()));

    if (morvane::IsRefusedLanguageCode(GetUserLanguageCode(Sys().shell))) {
        ShowMessage(L"Morvane do not support this platform!");
        // The loop ends as soon as it runs, through the usual shut-down, so the
        // settings read below are written back.
        App().Terminate();
    }

    LoadSettings();

    const bool autoRunOn = AutoRun(Sys().shell).IsOn();
    autoRun_->MainItem().SetIsChecked(autoRunOn);
    autoRun_->TrayItem().SetIsChecked(autoRunOn);
}

void MainWindow::CarryOut(const morvane::CommandLine& command)
{
    // "-s": only the tray icon shows, and the window's first showing is a
    // minimized one.
    if (command.startHidden)
        StartMinimized();
    Guarded([&] { Request(command); });
}

std::wstring MainWindow::RefusalOf(const morvane::CommandLine& command) const
{
    return morvane::RefusalOf(command, Sys().clock.Now(), [this](morvane::PowerOperation operation) {
        return OperationOffered(Sys().power, operation);
    });
}

// What a command line asks of the running program goes the way a user's clicks
// go: the fields, the mode and the type are set, then Start runs. The caller has
// made sure it can be carried out.
void MainWindow::Request(const morvane::CommandLine& command)
{
    if (command.cancel) {
        Stop();
        return;
    }
    if (command.operation)
        SelectOperation(*command.operation);
    if (command.in) {
        countdownMode_->MarkWithoutPick(true);
        countBox_->SetText(command.in->count);
        unitBox_->SetItemIndex(static_cast<int>(command.in->unit));
        Start();
    } else if (command.at) {
        const auto next = morvane::NextOccurrenceOf(*command.at, Sys().clock.Now());
        if (!next)
            throw morvane::AppError(L"Invalid argument to date encode");
        timingMode_->MarkWithoutPick(true);
        datePicker_->SetDate(next->date);
        hourBox_->SetText(std::to_wstring(command.at->hour));
        minuteBox_->SetText(std::to_wstring(command.at->minute));
        Start();
    }
}

// A second start of the program hands its arguments over and ends with the
// answer as its exit code.
LRESULT MainWindow::HandedOver(const COPYDATASTRUCT& data)
{
    if (data.dwData != SingleInstance::kHandOverTag || data.cbData % sizeof(wchar_t) != 0 || !data.lpData)
        return SingleInstance::kReplyIgnored;
    // Saving on the way out: the second start waits for this copy to go.
    if (shutDown_)
        return SingleInstance::kReplyEnding;
    std::wstring_view text(static_cast<const wchar_t*>(data.lpData), data.cbData / sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0')
        text.remove_suffix(1);
    const auto arguments = SingleInstance::ArgumentsOf(text, ::GetTickCount64());
    if (!arguments)
        return SingleInstance::kReplyIgnored;
    // A plain second start asks for the window itself: shown and in front, even
    // after a start in the tray.
    if (arguments->empty()) {
        ShowFromTray(true);
        return SingleInstance::kReplyDone;
    }
    const morvane::ParsedCommandLine parsed = morvane::ParseCommandLine(*arguments);
    if (!parsed.error.empty())
        return SingleInstance::kReplyIgnored;
    const std::wstring refusal = RefusalOf(parsed.command);
    const LRESULT reply = refusal.empty() ? SingleInstance::kReplyDone : SingleInstance::kReplyRefused;
    // The second start ends at once; a box shown from here on waits for the user.
    ::ReplyMessage(reply);
    if (refusal.empty())
        Guarded([&] { Request(parsed.command); });
    else
        ui::ShowErrorBox(App(), Sys().dialogs, refusal);
    return reply;
}

void MainWindow::StartMinimized()
{
    App().SetStartMinimized(true);
    minimizedStart_ = true;
}

// Runs once, when the window goes or when Windows ends the session.
void MainWindow::ShutDown()
{
    if (std::exchange(shutDown_, true))
        return;
    // A failed save is reported and the icon then goes with its component.
    SaveSettings();
    trayIcon_->SetVisible(false);
}

std::wstring MainWindow::SettingsFilePath() const { return ProgramFolders(Sys().shell).Program() + L"set.ini"; }

// Before the controls are made: a language file to apply brings its font,
// which a window with no controls yet takes at no cost. A failure is left for
// LoadSettings to report.
void MainWindow::ReadSettingsBeforeControls()
{
    try {
        earlySettings_ = ReadSettings(SettingsFilePath(), DefaultLanguageName(Sys().shell));
        if (HasLanguageFile(ProgramFolders(Sys().shell).Executable(), earlySettings_->language))
            UseLanguageFont(*this);
    } catch (const morvane::AppError&) {
        earlySettings_.reset();
    }
}

void MainWindow::LoadSettings()
{
    const Settings settings = earlySettings_ ? *std::exchange(earlySettings_, std::nullopt)
                                             : ReadSettings(SettingsFilePath(), DefaultLanguageName(Sys().shell));
    hourBox_->SetText(settings.hour);
    minuteBox_->SetText(settings.minute);
    // An index outside the list selects nothing and leaves the box empty.
    unitBox_->SetItemIndex(settings.unit >= 0 && settings.unit < unitBox_->ItemCount() ? settings.unit : -1);
    countBox_->SetText(settings.count);

    timingMode_->MarkWithoutPick(settings.mode == morvane::ScheduleMode::Timing);
    countdownMode_->MarkWithoutPick(settings.mode == morvane::ScheduleMode::Countdown);
    SelectOperation(settings.operation);
    operationHints_->MarkWithoutPick(settings.showHint);
    warnBeforeFiring_->MarkWithoutPick(settings.warn);

    // Applied, not adopted: only the Language menu sets the current language.
    if (Translate(settings.language, App().Forms()))
        appliedLanguage_ = settings.language;
}

void MainWindow::SaveSettings()
{
    Settings settings;
    settings.hour = hourBox_->Text();
    settings.minute = minuteBox_->Text();
    settings.count = countBox_->Text();
    settings.unit = unitBox_->ItemIndex();
    settings.mode = SelectedMode();
    settings.operation = SelectedOperation();
    settings.showHint = operationHints_->IsOn();
    settings.warn = warnBeforeFiring_->IsOn();
    // A language read at start-up and never changed stays stored as it was.
    settings.language = currentLanguage_;
    WriteSettings(SettingsFilePath(), settings);
}

bool MainWindow::Translate(const std::wstring& language, const std::vector<ui::Form*>& forms) const
{
    return ApplyLanguage(ProgramFolders(Sys().shell).Executable(), language, forms);
}

// No check mark changes: the items are commands, not a choice shown.
void MainWindow::LanguagePicked(const ui::MenuItem& item)
{
    const std::wstring name = morvane::LanguageNameFromCaption(item.Caption());
    if (Translate(name, App().Forms()))
        currentLanguage_ = appliedLanguage_ = name;
}

// From the main menu the program starts in the tray at logon; from the tray
// menu it starts with its window.
void MainWindow::AutoRunPicked(bool fromTray)
{
    const AutoRun autoRun(Sys().shell);
    // The marks end as the disk says, also when writing or deleting failed
    // (which is reported): the shortcut is the setting.
    const auto markFromDisk = [&] { autoRun_->MarkWithoutPick(autoRun.IsOn()); };
    try {
        if (autoRun_->IsOn())
            autoRun.SwitchOn(fromTray ? L"" : L" -s", App().Title());
        else
            autoRun.SwitchOff();
    } catch (...) {
        markFromDisk();
        throw;
    }
    markFromDisk();
}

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
        if (!currentLanguage_.empty())
            Translate(currentLanguage_, {about});
    }
    if (!about->IsShowing())
        about->ShowModal();
}

LRESULT MainWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_SYSCOMMAND:
        // The whole value: a minimize or close hides to the tray, every other
        // command (the monitor-power one included) goes to the default handling.
        if (wp == SC_MINIMIZE || wp == SC_CLOSE) {
            HideToTray();
            return 0;
        }
        return Form::WindowProc(msg, wp, lp);
    case WM_CLOSE:
        // A close request from outside the program ends it like "Exit"; the
        // main window never refuses to close and asks nothing.
        App().Terminate();
        return 0;
    case WM_COPYDATA:
        return HandedOver(*reinterpret_cast<const COPYDATASTRUCT*>(lp));
    case WM_SHOWWINDOW:
        // Shown or hidden some other way (another program, the system): the
        // status text and the ticks follow. The window is not visible yet.
        if (schedule_.IsRunning()) {
            RefreshStatus();
            Reschedule(wp != FALSE);
        }
        return Form::WindowProc(msg, wp, lp);
    case WM_SIZE:
        // Minimized or restored from the taskbar.
        if (schedule_.IsRunning()) {
            RefreshStatus();
            Reschedule();
        }
        return Form::WindowProc(msg, wp, lp);
    case WM_TIMECHANGE:
        // The clock was set or the time zone changed: the time left and the
        // moments to wake are read afresh. A task due by then fires at the
        // next beat, not inside this message, which another program may be
        // waiting on.
        if (schedule_.IsRunning()) {
            RefreshStatus();
            UpdateWarning();
            Reschedule();
        }
        return 0;
    case WM_POWERBROADCAST:
        if (wp == PBT_APMSUSPEND)
            schedule_.NoteSleep();
        else if ((wp == PBT_APMRESUMEAUTOMATIC || wp == PBT_APMRESUMESUSPEND) && schedule_.IsRunning())
            Reschedule();
        return TRUE;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wp) {
            // Windows may end the process as soon as this returns.
            Guarded([this] { ShutDown(); });
            Sys().process.ExitProcess(0);
        }
        return 0;
    default:
        return Form::WindowProc(msg, wp, lp);
    }
}
