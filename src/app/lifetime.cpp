// The main window's start-up and shut-down, the command line it is handed, and
// its own messages: minimize and close hide it to the tray, a close request from
// outside ends the program, and when Windows ends the session the program saves
// and goes at once.

#include <utility>

#include "about/about_window.h"
#include "app/main_window.h"
#include "app/single_instance.h"
#include "common/app_error.h"
#include "i18n/language_catalogue.h"
#include "i18n/user_language.h"
#include "win32/application.h"

void MainWindow::StartUp()
{
    schedule_.Stop();
    controls_.datePicker->SetDate(morvane::DecodeDate(Sys().clock.Now()));

    if (morvane::IsRefusedLanguageCode(GetUserLanguageCode(Sys().shell))) {
        ShowMessage(L"Morvane do not support this platform!");
        // The loop ends as soon as it runs, through the usual shut-down, so the
        // settings read below are written back.
        ui::App().Terminate();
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
    Guarded([&] { Request(command); });
}

std::wstring MainWindow::RefusalOf(const morvane::CommandLine& command) const
{
    return morvane::RefusalOf(command, Sys().clock.Now(), [this] { return Sys().power.HibernationAllowed(); });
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
        choices_.operation.Set(*command.operation);
    if (command.in) {
        choices_.mode.Set(morvane::ScheduleMode::Countdown);
        controls_.countBox->SetText(command.in->count);
        controls_.unitBox->SetItemIndex(static_cast<int>(command.in->unit));
        Start();
    } else if (command.at) {
        const auto next = morvane::NextOccurrenceOf(*command.at, Sys().clock.Now());
        if (!next)
            throw morvane::AppError(L"Invalid argument to date encode");
        choices_.mode.Set(morvane::ScheduleMode::Timing);
        controls_.datePicker->SetDate(next->date);
        controls_.hourBox->SetText(std::to_wstring(command.at->hour));
        controls_.minuteBox->SetText(std::to_wstring(command.at->minute));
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
        tray_->ShowWindow(true);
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
        ui::ShowErrorBox(Sys().dialogs, refusal);
    return reply;
}

void MainWindow::StartMinimized()
{
    ui::App().SetStartMinimized(true);
    tray_->StartMinimized();
}

// Runs once, when the window goes or when Windows ends the session.
void MainWindow::ShutDown()
{
    if (std::exchange(shutDown_, true))
        return;
    // A failed save is reported and the icon then goes with its component.
    SaveSettings();
    tray_->RemoveIcon();
}

void MainWindow::LoadSettings()
{
    const Settings settings = preferences_.ReadStored();
    const MainControls& c = controls_;
    c.hourBox->SetText(settings.hour);
    c.minuteBox->SetText(settings.minute);
    // An index outside the list selects nothing and leaves the box empty.
    c.unitBox->SetItemIndex(settings.unit >= 0 && settings.unit < c.unitBox->ItemCount() ? settings.unit : -1);
    c.countBox->SetText(settings.count);
    preferences_.Adopt(settings);
}

void MainWindow::SaveSettings()
{
    Settings fields;
    fields.hour = controls_.hourBox->Text();
    fields.minute = controls_.minuteBox->Text();
    fields.count = controls_.countBox->Text();
    fields.unit = controls_.unitBox->ItemIndex();
    preferences_.Save(fields);
}

// The About window is made at its first showing, not at start: the first
// showing of the main window comes sooner. A language picked before then
// reaches it as it would have reached it open.
void MainWindow::ShowAbout()
{
    AboutWindow* about = nullptr;
    for (ui::Form* form : ui::App().Forms())
        if (auto* open = dynamic_cast<AboutWindow*>(form))
            about = open;
    if (!about) {
        about_ = std::make_unique<AboutWindow>(Sys(), Handle());
        about = about_.get();
        preferences_.TranslateLateWindow(*about, true);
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
            tray_->HideWindow();
            return 0;
        }
        return Form::WindowProc(msg, wp, lp);
    case WM_CLOSE:
        // A close request from outside the program ends it like "Exit"; the
        // main window never refuses to close and asks nothing.
        ui::App().Terminate();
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
            warning_.Update();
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
