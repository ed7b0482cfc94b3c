// "Warn Before Firing": the option in both menus and the settings file, and the
// warning's last minute against the fake clock.

#include <functional>

#include "about/about_window.h"
#include "app/warning_window.h"
#include "file_helpers.h"
#include "window_fixture.h"

namespace {

// The fixture drives an armed task against the fake clock: a test arms a countdown, advances
// world.time, calls Tick(), then reads the warning's text, the schedule's target and the recorded
// power calls. A warning must come up in the last minute, keep its text current, and offer ways to
// postpone, cancel or fire the task. Blocks within one test share the same window and the same
// list of calls, so each has to leave the task ended, and clear the calls, before the next one
// counts them.
class WarnBeforeFiringTest : public MainWindowTest {
protected:
    WarningWindow* Find() const { return FindWarning(); }
    WarningWindow& Warning() const
    {
        if (WarningWindow* warning = Find())
            return *warning;
        // The ASSERT_ macros need a void function, so a missing window is reported by throwing.
        throw std::logic_error("the main window has no warning window");
    }
    // No window at all counts as not showing, so this may be asked before any warning has been
    // made.
    bool WarningShowing() const { return Find() && Find()->IsShowing(); }
    std::wstring WarningText() const { return Warning().Get<ui::Label>(L"LWarn").Caption(); }
    void Press(std::wstring_view button) { PressOnWarning(button); }
    // Armed and a minute before firing, the warning up.
    void ArmIntoWarning()
    {
        ArmCountdown();
        // 90 - 60 leaves 30 s, well inside the last minute.
        world.time.AdvanceSeconds(60);
        Tick();
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(WarningShowing());
    }
    // A countdown of 90 s from 10:00:00, with the warning on.
    void ArmCountdown()
    {
        world.clock.now = At(2026, 12, 15, 10, 0, 0);
        // A pick turns the mark over, so picking an option that is already on would switch it off.
        if (!Marked(L"NWarn"))
            Pick(L"NWarn");
        StartSecondsCountdown(L"90");
    }
    std::wstring SettingsPath() const { return world.shell.root + L"\\AppData\\morvane\\set.ini"; }
};

}  // namespace

TEST_F(WarnBeforeFiringTest, TheOptionIsMirroredAndStoredOnlyWhileOn)
{
    EXPECT_FALSE(Marked(L"NWarn"));
    Pick(L"NNWarn");
    EXPECT_TRUE(Marked(L"NWarn"));
    EXPECT_TRUE(Marked(L"NNWarn"));
    form->SaveSettings();
    // Searched as one string, so the two lines must also stand next to each other in this order.
    EXPECT_NE(ReadBytes(SettingsPath()).find("ShowHint=1\r\nWarn=1\r\n"), std::string::npos);

    // A second window in the same world starts without the first one's state; the mark it shows
    // after loading has come through the settings file.
    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    form->LoadSettings();
    EXPECT_TRUE(Marked(L"NNWarn"));
    Pick(L"NWarn");
    EXPECT_FALSE(Marked(L"NNWarn"));
    form->SaveSettings();
    // Switched off, the option is left out of the file altogether rather than written as 0.
    EXPECT_EQ(ReadBytes(SettingsPath()).find("Warn"), std::string::npos);
}

TEST_F(WarnBeforeFiringTest, TheLastMinuteCountsDownAndTheTaskFiresWithTheWarningGone)
{
    ArmCountdown();
    world.time.AdvanceSeconds(20);
    Tick();
    EXPECT_FALSE(WarningShowing()) << "70 s left: not yet";

    // 20 + 25 s have passed of 90, which leaves 45.
    world.time.AdvanceSeconds(25);
    Tick();
    ASSERT_TRUE(WarningShowing());
    EXPECT_EQ(WarningText(), L"Shutdown in 45 seconds");
    // The warning may show itself but must not take the keyboard from the program in use.
    EXPECT_NE(::GetForegroundWindow(), Warning().Handle());

    Pick(L"NNLock");  // the type can still change, and the warning names it
    // Half a second is left: it reads as 1, not 0, and in the singular.
    world.time.AdvanceSeconds(44.5);
    Tick();
    EXPECT_EQ(WarningText(), L"Lock/Switch User in 1 second");

    // 90.1 s since arming: just past the target and still within its second.
    world.time.AdvanceSeconds(0.6);
    Tick();
    EXPECT_FALSE(WarningShowing());
    EXPECT_EQ(world.power.calls, std::vector<std::wstring>{L"LockWorkStation"});
}

TEST_F(WarnBeforeFiringTest, EachWayOutOfTheWarningDoesWhatItSays)
{
    {
        SCOPED_TRACE("Postpone: ten minutes on, the warning again a minute before");
        ArmCountdown();
        world.time.AdvanceSeconds(60);
        Tick();
        ASSERT_TRUE(WarningShowing());
        const auto target = form->Schedule().Target();
        Press(L"BPostpone");
        EXPECT_FALSE(WarningShowing());
        // Targets are counted in days, and a day has 1440 minutes: ten minutes on is a difference
        // of about 0.00694.
        EXPECT_NEAR((form->Schedule().Target() - target) * 1440, 10.0, 1e-6);
        EXPECT_EQ(Get<ui::ComboBox>(L"CBCount").Text(), L"90") << "a countdown's fields stay";
        // Postponed with 30 s left, the task has 630 s to go. 30 s later 600 remain and no warning
        // may show; after 540 more, 60 remain and it must be back.
        world.time.AdvanceSeconds(30);
        Tick();
        EXPECT_FALSE(WarningShowing());
        world.time.AdvanceSeconds(9 * 60);
        Tick();
        EXPECT_TRUE(WarningShowing());
        EXPECT_TRUE(world.power.calls.empty());
        Click(L"BStop");
        EXPECT_FALSE(WarningShowing()) << "a stopped task takes its warning along";
    }
    {
        SCOPED_TRACE("Cancel is Stop");
        ArmCountdown();
        world.time.AdvanceSeconds(60);
        Tick();
        ASSERT_TRUE(WarningShowing());
        Press(L"BCancel");
        EXPECT_FALSE(TimerOn());
        EXPECT_TRUE(Marked(L"NStop"));
        EXPECT_EQ(Status(), L"Ready");
    }
    {
        SCOPED_TRACE("Do It Now fires at once");
        world.power.calls.clear();
        ArmCountdown();
        world.time.AdvanceSeconds(60);
        Tick();
        ASSERT_TRUE(WarningShowing());
        Press(L"BDoItNow");
        EXPECT_EQ(world.power.Requests(), std::vector<std::wstring>{L"ExitWindowsEx 0xd 0x80000000"});
        EXPECT_EQ(form->Schedule().Target(), 0.0);
        // Firing clears the target, but it is the next tick that turns the timer off.
        Tick();
        EXPECT_FALSE(TimerOn());
    }
    {
        SCOPED_TRACE("Closing it lets the task fire at its time");
        world.power.calls.clear();
        ArmCountdown();
        world.time.AdvanceSeconds(60);
        Tick();
        ASSERT_TRUE(WarningShowing());
        ::SendMessageW(Warning().Handle(), WM_CLOSE, 0, 0);
        Pump();
        EXPECT_FALSE(WarningShowing());
        EXPECT_TRUE(world.power.calls.empty()) << "nothing is asked of Windows at the close";
        // 20 s remain, still in the last minute: a warning closed by the user must not come up
        // again at a later tick.
        world.time.AdvanceSeconds(10);
        Tick();
        EXPECT_FALSE(WarningShowing());
        EXPECT_TRUE(world.power.calls.empty());
        // 30 - 10 - 20.2 puts the clock 0.2 s past the target.
        world.time.AdvanceSeconds(20.2);
        Tick();
        EXPECT_EQ(world.power.Requests(), std::vector<std::wstring>{L"ExitWindowsEx 0xd 0x80000000"});
    }
}

TEST_F(WarnBeforeFiringTest, DoItNowWithNoOperationSaysWhyAndAFiredTaskIsNotFiredAgain)
{
    {
        SCOPED_TRACE("no operation selected: the warning stays and says why");
        ArmIntoWarning();
        Pick(L"NShutdown");  // the marked type picked again: none is selected
        Tick();
        EXPECT_EQ(WarningText(), L"The task in 30 seconds");
        // A refused press must leave the task as it was, so the target is compared afterwards.
        const auto target = form->Schedule().Target();
        Press(L"BDoItNow");
        EXPECT_TRUE(WarningShowing());
        EXPECT_EQ(WarningText(), L"No operation is selected: choose one first");
        EXPECT_TRUE(world.power.calls.empty());
        EXPECT_EQ(form->Schedule().Target(), target);
        world.time.AdvanceSeconds(1);
        Tick();
        EXPECT_EQ(WarningText(), L"No operation is selected: choose one first") << "not gone at the next tick";
        Pick(L"NNLock");
        Tick();
        EXPECT_EQ(WarningText(), L"Lock/Switch User in 29 seconds");
        Press(L"BDoItNow");
        EXPECT_FALSE(WarningShowing());
        EXPECT_EQ(world.power.Requests(), std::vector<std::wstring>{L"LockWorkStation"});
        // This tick takes the fired task back to idle; the pick after it restores the type that
        // the next block expects to fire.
        Tick();
        Pick(L"NNShutdown");
    }
    {
        SCOPED_TRACE("a click queued behind the firing tick");
        world.power.calls.clear();
        ArmIntoWarning();
        // Taken while the warning is up. The posted click stays in the queue through the firing
        // tick and is delivered by Pump(), when it must not add a second request.
        const HWND now = Warning().Get<ui::Button>(L"BDoItNow").Handle();
        ::PostMessageW(now, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ::PostMessageW(now, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        world.time.AdvanceSeconds(30.1);
        Tick();  // fires
        Pump();  // the click comes after it
        EXPECT_EQ(world.power.Requests(), std::vector<std::wstring>{L"ExitWindowsEx 0xd 0x80000000"});
    }
}

namespace {

// Hiding the warning takes its time, as under a window manager that is slow
// to answer (with none at all, Wine waits two seconds).
HWND slowToHide = nullptr;
// A WH_CALLWNDPROC hook runs before the window procedure gets a sent message, so sleeping here
// holds up whoever is hiding the window.
LRESULT CALLBACK SlowHide(int code, WPARAM wp, LPARAM lp)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lp);
    // WM_SHOWWINDOW with a zero wParam means the window is about to be hidden. Other windows are
    // not slowed.
    if (code == HC_ACTION && message->hwnd == slowToHide && message->message == WM_SHOWWINDOW && !message->wParam)
        ::Sleep(300);
    return ::CallNextHookEx(nullptr, code, wp, lp);
}

double MsSince(const LARGE_INTEGER& start)
{
    LARGE_INTEGER now, frequency;
    ::QueryPerformanceCounter(&now);
    ::QueryPerformanceFrequency(&frequency);
    // Multiplied before dividing: at 10,000,000 counts a second, 500,000 counts make 50 ms.
    return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

// The user who presses Cancel with seconds left sees it act at once, however
// long the window takes to go.
TEST_F(WarnBeforeFiringTest, EachButtonActsWithin50MsOfItsRelease)
{
    double postponedFrom = 0;
    const struct {
        const wchar_t* button;
        // Asks the schedule or the power calls, not the window, whether the press has taken
        // effect.
        std::function<bool()> acted;
    } buttons[] = {
        {L"BPostpone", [&] { return form->Schedule().Target() != postponedFrom; }},
        {L"BCancel", [&] { return !form->Schedule().IsRunning(); }},
        {L"BDoItNow", [&] { return !world.power.Requests().empty(); }},
    };
    // Limited to this thread, the hook needs no module handle.
    const HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, SlowHide, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    for (const auto& b : buttons) {
        SCOPED_TRACE(std::string(b.button, b.button + wcslen(b.button)));
        world.power.calls.clear();
        ArmIntoWarning();
        // The BPostpone check compares with this by reference, so it is taken anew after each
        // arming.
        postponedFrom = form->Schedule().Target();
        slowToHide = Warning().Handle();
        const HWND button = Warning().Get<ui::Button>(b.button).Handle();
        ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        LARGE_INTEGER released;
        ::QueryPerformanceCounter(&released);
        ::PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        // The loop's turns, one message each, until the answer shows.
        MSG msg;
        // The answer is looked for after every single message, so the time measured ends with the
        // one that brought it. A button that hid the window before acting would carry the 300 ms
        // sleep and miss the 50 ms limit. The 3000 ms bound lets a button that never acts fail
        // instead of hanging.
        while (!b.acted() && MsSince(released) < 3000) {
            if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageW(&msg);
        }
        const double elapsed = MsSince(released);
        EXPECT_TRUE(b.acted());
        EXPECT_LT(elapsed, 50.0);
        // What the press left for later, the slow hiding included, may finish now, outside the
        // measured time.
        Pump();
        EXPECT_FALSE(WarningShowing());
        // A postponed task is still armed and would otherwise run on into the next button's round.
        if (form->Schedule().IsRunning())
            Click(L"BStop");
    }
    ::UnhookWindowsHookEx(hook);
    slowToHide = nullptr;
}

TEST_F(WarnBeforeFiringTest, PostponingATimingTaskMovesItsFields)
{
    world.clock.now = At(2026, 12, 15, 23, 55, 30);
    Pick(L"NWarn");
    Get<ui::DatePicker>(L"DateTimePicker1").SetDate({2026, 12, 15});
    SetField(L"CBHour", L"23");
    SetField(L"CBMinute", L"56");
    Click(L"BStart");
    Tick();
    ASSERT_TRUE(WarningShowing());
    EXPECT_EQ(WarningText(), L"Shutdown in 30 seconds");
    Press(L"BPostpone");
    // 23:56 plus ten minutes crosses midnight, so the date field has to move along with the hour
    // and minute.
    EXPECT_EQ(morvane::SecondKey(form->Schedule().Target()), L"2026-12-16-0-6-0");
    EXPECT_EQ(Get<ui::DatePicker>(L"DateTimePicker1").Date(), (morvane::CivilDate{2026, 12, 16}));
    EXPECT_EQ(Get<ui::ComboBox>(L"CBHour").Text(), L"0");
    EXPECT_EQ(Get<ui::ComboBox>(L"CBMinute").Text(), L"6");
}

namespace {

// A left click in the middle of a window as the user's hand makes it: the
// system decides which window gets it, and a disabled one gets nothing.
void ClickWithTheMouse(HWND window)
{
    RECT rc;
    ::GetWindowRect(window, &rc);
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input[3] = {};
    const DWORD actions[] = {MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
    for (int i = 0; i < 3; ++i) {
        input[i].type = INPUT_MOUSE;
        // Absolute mouse positions run over 65536 steps across the primary screen, whatever its
        // size; adding half the width rounds to the nearest step. On a screen 1920 wide, a centre
        // at 960 gives 32768.
        input[i].mi.dx = ((rc.left + rc.right) / 2 * 65536 + width / 2) / width;
        input[i].mi.dy = ((rc.top + rc.bottom) / 2 * 65536 + height / 2) / height;
        input[i].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | actions[i];
    }
    ::SendInput(3, input, sizeof(INPUT));
}

// Runs a step every 100 ms from whatever loop dispatches the thread's messages.
std::function<void()> modalStep;
// Called when WM_TIMER is dispatched, so it also runs inside a modal window's own loop, where the
// test's code is waiting.
void CALLBACK RunModalStep(HWND, UINT, UINT_PTR, DWORD)
{
    if (modalStep)
        modalStep();
}

}  // namespace

TEST_F(WarnBeforeFiringTest, TheWarningAnswersOverAboutAndOverAMessageBox)
{
    ::ShowWindow(form->Handle(), SW_SHOW);
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
    } modals[] = {
        {"About", [&] { Pick(L"NAbout"); },
         [this] {
             // Found by its type among the open forms. The close is posted, so that the modal loop
             // handles it after this step has returned.
             for (ui::Form* open : world.App().Forms())
                 if (dynamic_cast<AboutWindow*>(open))
                     ::PostMessageW(open->Handle(), WM_CLOSE, 0, 0);
         }},
        {"a message box", [this] { ui::ShowErrorBox(world.App(), ui::RealPlatform().dialogs, L"Something to read"); },
         [] { ::PostMessageW(::FindWindowW(L"#32770", L"Morvane"), WM_COMMAND, IDOK, 0); }},
    };
    for (const auto& modal : modals) {
        SCOPED_TRACE(modal.name);
        ArmIntoWarning();
        // Fetched beforehand, as opening the modal does not return until it is closed.
        const HWND cancel = Warning().Get<ui::Button>(L"BCancel").Handle();
        int turns = 0;
        // The first turn gives the modal time to open, the second clicks Cancel, and later ones
        // close the modal once the task has stopped. After 30 turns, about 3 s, it is closed
        // regardless, so an unanswered click ends in a failure and not a hang.
        modalStep = [&] {
            ++turns;
            if (turns == 2)
                ClickWithTheMouse(cancel);
            else if (turns > 2 && (!form->Schedule().IsRunning() || turns > 30))
                modal.close();
        };
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, RunModalStep);
        modal.open();
        ::KillTimer(nullptr, timer);
        // The step holds references to this round's locals and must be dropped before they go out
        // of scope.
        modalStep = nullptr;
        EXPECT_FALSE(form->Schedule().IsRunning()) << "Cancel answered while it was open";
        Pump();
        EXPECT_FALSE(WarningShowing());
    }
}
