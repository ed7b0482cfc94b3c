// Start and Stop through the real window: the target, the timer, the running
// marks, the balloons and the tray hint.

#include <thread>

#include "window_fixture.h"

namespace {

// The whole part of a DateTime counts days and the fraction is the time of day, so 7:05 on this
// date is 46371 + 425 / 1440.
constexpr morvane::DateTime kDec15 = 46371.0;  // 2026-12-15

class StartStopTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A fixed date lets a test compare the target with kDec15 whatever day it runs on.
        Get<ui::DatePicker>(L"DateTimePicker1").SetDate({2026, 12, 15});
        // Emptied last, so that the balloon counts in the tests cover only their own Starts and
        // Stops.
        world.shell.notifications.clear();
    }
    std::wstring Tip() const { return Get<ui::TrayIcon>(L"TrayIcon1").Hint(); }
    // The unit is an index into CBUnit's entries: below, 1 counts hours and 2 counts seconds.
    void SelectCountdown(const std::wstring& count, int unit)
    {
        ChooseMode(morvane::ScheduleMode::Countdown);
        SetField(L"CBCount", count);
        Get<ui::ComboBox>(L"CBUnit").SetItemIndex(unit);
    }
};

// The balloon is a change to an icon already in the tray, hence NIM_MODIFY and not NIM_ADD.
void ExpectBalloon(const RecordedNotify& balloon, const std::wstring& title, const std::wstring& text)
{
    EXPECT_EQ(balloon.message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(balloon.timeout, 1000u);
    EXPECT_EQ(balloon.infoFlags, static_cast<DWORD>(NIIF_INFO));
    EXPECT_EQ(balloon.title, title);
    EXPECT_EQ(balloon.info, text);
}

}  // namespace

TEST_F(StartStopTest, TimingStartArmsThePickedDateAtHourAndMinute)
{
    SetField(L"CBHour", L"7");
    SetField(L"CBMinute", L"05");
    Click(L"BStart");

    EXPECT_NEAR(form->Schedule().Target(), kDec15 + (7 * 60 + 5) / 1440.0, 1e-9);
    // The key pads nothing: "05" in the minute field comes out as 5.
    EXPECT_EQ(morvane::SecondKey(form->Schedule().Target()), L"2026-12-15-7-5-0");
    EXPECT_TRUE(TimerOn());
    EXPECT_TRUE(Marked(L"NStart"));
    EXPECT_FALSE(Marked(L"NStop"));
    const auto balloons = world.shell.Balloons();
    ASSERT_EQ(balloons.size(), 1u);
    ExpectBalloon(balloons[0], L"Morvane - Task Begin\uFF1A",
                  L"Morvane has begun to implement regular shutdown tasks!");
    EXPECT_EQ(Tip(), L"Morvane(Start)");
    // The tip must also reach the shell; the control's own Hint alone would not prove that.
    EXPECT_EQ(world.shell.notifications.back().tip, L"Morvane(Start)");
    EXPECT_TRUE(world.dialogs.boxes.empty());
    // Start leaves the status bar to the first tick.
    EXPECT_EQ(Get<ui::StatusBar>(L"TntStatusBar1").SimpleText(), L"Ready");
}

TEST_F(StartStopTest, StopDisarmsAndAnnouncesEvenWithNoTaskArmed)
{
    // The order matters: the first pass ends stopped, so the second presses Stop with nothing
    // armed.
    for (bool armed : {true, false}) {
        SCOPED_TRACE(armed ? "armed" : "idle");
        world.shell.notifications.clear();
        if (armed)
            Click(L"BStart");
        Pick(L"NStop");
        EXPECT_EQ(form->Schedule().Target(), 0.0);
        EXPECT_FALSE(TimerOn());
        EXPECT_FALSE(Marked(L"NStart"));
        EXPECT_TRUE(Marked(L"NStop"));
        EXPECT_EQ(Get<ui::StatusBar>(L"TntStatusBar1").SimpleText(), L"Ready");
        const auto balloons = world.shell.Balloons();
        ASSERT_FALSE(balloons.empty());
        // The armed pass also holds Start's balloon, so the last one is Stop's.
        ExpectBalloon(balloons.back(), L"Morvane - Task Stop\uFF1A",
                      L"Morvane has stopped the implementation of all tasks shutdown!");
        EXPECT_EQ(Tip(), L"Morvane(Stop)");
    }
}

TEST_F(StartStopTest, CountdownStartFromTheTrayMenuCountsFromNow)
{
    SelectCountdown(L"90", 2);
    Pick(L"NStart");
    EXPECT_NEAR((form->Schedule().Target() - world.clock.now) * 86400.0, 90.0, 1e-3);
    EXPECT_TRUE(TimerOn());
    EXPECT_TRUE(Marked(L"NStart"));

    // A second Start replaces the target and announces again.
    world.time.AdvanceSeconds(30);
    SelectCountdown(L"2", 1);
    Click(L"BStart");
    // The 30 seconds are 0.0083 hours: a target still counted from the first Start would give
    // 1.9917 here.
    EXPECT_NEAR((form->Schedule().Target() - world.clock.now) * 24.0, 2.0, 1e-6);
    EXPECT_EQ(world.shell.Balloons().size(), 2u);
}

TEST_F(StartStopTest, EmptyFieldRefusesStartButKeepsAnArmedTask)
{
    SetField(L"CBHour", L"8");
    Click(L"BStart");
    const auto armed = form->Schedule().Target();
    world.shell.notifications.clear();

    struct Case {
        bool countdown;
        const wchar_t* field;
    };
    for (const auto& c :
         {Case{false, L"CBHour"}, Case{false, L"CBMinute"}, Case{true, L"CBCount"}, Case{true, L"CBUnit"}}) {
        SCOPED_TRACE(std::string(c.field, c.field + wcslen(c.field)));
        world.dialogs.boxes.clear();
        // SelectCountdown fills both countdown fields, so the one emptied below is the only one
        // missing.
        if (c.countdown)
            SelectCountdown(L"5", 0);
        else
            ChooseMode(morvane::ScheduleMode::Timing);
        // Selecting no entry also blanks the unit's text, and the blank text is what Start
        // refuses: with the same index but a text present,
        // CountdownWithoutAUnitIndexArmsWithoutATarget sees it go through.
        if (std::wstring(c.field) == L"CBUnit")
            Get<ui::ComboBox>(L"CBUnit").SetItemIndex(-1);
        else
            SetField(c.field, L"");
        Click(L"BStart");

        ASSERT_EQ(world.dialogs.boxes.size(), 1u);
        EXPECT_EQ(world.dialogs.boxes[0].text, L"Time is not complete, please complete integrity!");
        EXPECT_EQ(world.dialogs.boxes[0].caption, L"Morvane");
        EXPECT_EQ(BoxKind(world.dialogs.boxes[0]), static_cast<UINT>(MB_OK));
        // A refused Start clears both marks while the earlier task runs on, so the marks do not
        // tell whether a task is armed.
        EXPECT_FALSE(Marked(L"NStart"));
        EXPECT_FALSE(Marked(L"NStop"));
        EXPECT_EQ(form->Schedule().Target(), armed);
        EXPECT_TRUE(TimerOn());
        EXPECT_TRUE(world.shell.Balloons().empty());
        // Both timing fields are filled again, or the next timing case would run with two of them
        // empty.
        SetField(L"CBHour", L"8");
        SetField(L"CBMinute", L"0");
    }
}

TEST_F(StartStopTest, ConversionErrorsShowTheErrorBoxAndChangeNothing)
{
    // Read from the control because the message quotes the date in whatever format the picker
    // shows.
    const std::wstring date = Get<ui::DatePicker>(L"DateTimePicker1").DateText();
    struct Case {
        bool countdown;
        const wchar_t* hour;
        const wchar_t* count;
        int unit;
        std::wstring message;
    };
    // The rows fail at different steps: hour 24 is one past the last, 99999999999 exceeds a 32-bit
    // integer, and 9000 is a valid number whose resulting date cannot be encoded. The hour stays
    // at 24 during the countdown rows, which shows that a countdown does not read it.
    const Case cases[] = {
        {false, L"24", nullptr, 0, L"'" + date + L" 24:0:0' is not a valid date and time."},
        {true, nullptr, L"99999999999", 0, L"'99999999999' is not a valid integer value."},
        {true, nullptr, L"9000", 6, L"Invalid argument to date encode."},
    };
    for (const auto& c : cases) {
        world.dialogs.boxes.clear();
        world.shell.notifications.clear();
        if (c.countdown) {
            SelectCountdown(c.count, c.unit);
        } else {
            ChooseMode(morvane::ScheduleMode::Timing);
            SetField(L"CBHour", c.hour);
        }
        Click(L"BStart");
        ASSERT_EQ(world.dialogs.boxes.size(), 1u);
        EXPECT_EQ(world.dialogs.boxes[0].text, c.message);
        EXPECT_EQ(world.dialogs.boxes[0].caption, L"Morvane");
        EXPECT_EQ(BoxKind(world.dialogs.boxes[0]), static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(form->Schedule().Target(), 0.0);
        EXPECT_FALSE(TimerOn());
        EXPECT_FALSE(Marked(L"NStart"));
        EXPECT_TRUE(world.shell.notifications.empty());
    }
}

TEST_F(StartStopTest, NeitherModeSelectedMeansStartDoesNothing)
{
    ChooseMode(std::nullopt);
    Click(L"BStart");
    EXPECT_TRUE(world.dialogs.boxes.empty());
    EXPECT_TRUE(world.shell.notifications.empty());
    EXPECT_FALSE(TimerOn());
    EXPECT_FALSE(Marked(L"NStart"));
    EXPECT_FALSE(Marked(L"NStop"));
}

TEST_F(StartStopTest, CountdownWithoutAUnitIndexArmsWithoutATarget)
{
    ChooseMode(morvane::ScheduleMode::Countdown);
    auto& unit = Get<ui::ComboBox>(L"CBUnit");
    // The index goes first: clearing the selection after the text was set would wipe the text.
    unit.SetItemIndex(-1);
    // A text no entry is selected for, as a language file's "Text" key can leave.
    ::SendMessageW(unit.EditHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Minute"));
    ASSERT_EQ(unit.ItemIndex(), -1);
    Click(L"BStart");
    // The timer runs although the target is 0.0, the value that otherwise means no task, so
    // neither can stand for the other.
    EXPECT_EQ(form->Schedule().Target(), 0.0);
    EXPECT_TRUE(TimerOn());
    EXPECT_TRUE(Marked(L"NStart"));
    EXPECT_EQ(Tip(), L"Morvane(Start)");
}

// A real modal box runs its own message loop; the task's timer keeps ticking in it.
TEST_F(StartStopTest, TimerKeepsTickingWhileAMessageBoxIsOpen)
{
    // Shown, with a clock that runs: the status text wants a tick every second.
    ::ShowWindow(form->Handle(), SW_SHOW);
    world.clock.followRealTime = true;
    Click(L"BStart");
    auto& timer = Get<ui::Timer>(L"TimerTime");
    unsigned long ticksBefore = 0;
    unsigned long ticksAfter = 0;
    // Runs while Start's refusal has its box open, and puts up a real box in place of the recorded
    // one.
    world.dialogs.whileBoxOpen = [&] {
        ticksBefore = timer.FireCount();
        // The box blocks this thread until it is closed, so another thread has to press OK.
        std::thread closer([] {
            ::Sleep(2300);
            // The box may not be up yet: the search repeats every 100 ms for about 10 seconds.
            for (int tries = 0; tries < 100; ++tries, ::Sleep(100)) {
                // #32770 is the window class of system dialogs; the caption alone could match
                // another window.
                if (const HWND box = ::FindWindowW(L"#32770", L"Morvane")) {
                    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
                    return;
                }
            }
        });
        ui::RealPlatform().dialogs.ShowMessageBox(form->Handle(), L"open", L"Morvane", MB_OK);
        // A thread still joinable when its object is destroyed ends the program.
        closer.join();
        ticksAfter = timer.FireCount();
    };
    // The empty hour makes Start open a box without disarming the running task, whose ticks are
    // being counted.
    SetField(L"CBHour", L"");
    Click(L"BStart");
    // The box stays open for at least 2.3 seconds, room for two one-second ticks with 0.3 to
    // spare. Had the callback not run, both counts would be 0 and this would fail.
    EXPECT_GE(ticksAfter - ticksBefore, 2u);
}
