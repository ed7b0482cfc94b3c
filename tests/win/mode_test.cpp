// The scheduling mode in its three views, and where the focus goes.

#include "window_fixture.h"

namespace {

// None is the state with no mode selected in any view. The values appear as numbers in a failure's
// trace: Timing 0, Countdown 1, None 2, Event 3.
enum class Mode { Timing, Countdown, None, Event };

class ModeTest : public MainWindowTest {
protected:
    // The focus checks need a visible window in the foreground; the pump lets the messages of the
    // activation run before a test goes on.
    void Show()
    {
        ::ShowWindow(form->Handle(), SW_SHOW);
        ::SetForegroundWindow(form->Handle());
        Pump();
    }
    // Puts all three views into a mode, as the start-up leaves them.
    void Enter(Mode mode)
    {
        // Every path goes through Countdown first, so it makes no difference which mode the
        // previous case ended in.
        ChooseMode(morvane::ScheduleMode::Countdown);
        if (mode == Mode::Event)
            ChooseMode(morvane::ScheduleMode::Event);
        else if (mode != Mode::Countdown)
            ChooseMode(morvane::ScheduleMode::Timing);
        // There is no direct choice for None: picking the menu item of the current mode clears it.
        if (mode == Mode::None)
            Pick(L"Ntiming");
        // A neutral place for the focus. Where an action must not move it, the case expects to
        // find it still on BStop.
        Get<ui::Button>(L"BStop").SetFocus();
    }
    // Asks the radio button and both menu items of each mode. For None all nine must be off.
    void ExpectMode(Mode mode)
    {
        const bool timing = mode == Mode::Timing;
        const bool countdown = mode == Mode::Countdown;
        EXPECT_EQ(Selected(L"Rtiming"), timing);
        EXPECT_EQ(Marked(L"Ntiming"), timing);
        EXPECT_EQ(Marked(L"NNtiming"), timing);
        EXPECT_EQ(Selected(L"Rtimecount"), countdown);
        EXPECT_EQ(Marked(L"Ntimecount"), countdown);
        EXPECT_EQ(Marked(L"NNtimecount"), countdown);
        const bool event = mode == Mode::Event;
        EXPECT_EQ(Selected(L"Revent"), event);
        EXPECT_EQ(Marked(L"Nevent"), event);
        EXPECT_EQ(Marked(L"NNevent"), event);
    }
    // Null if no window of this thread has the focus.
    ui::Control* Focused() const
    {
        const HWND focus = ::GetFocus();
        return focus ? form->ControlFor(focus) : nullptr;
    }
};

struct ModeCase {
    Mode from;
    // The first letter tells the two apart: R for a radio button, N for a menu item.
    const wchar_t* action;  // a radio button is clicked, a menu item picked
    Mode to;
    const wchar_t* focus;  // where the focus ends, the window showing
};

// Radio buttons and menu items differ on the current mode: clicking Rtiming in Timing keeps it,
// while picking Ntiming there leads to None.
const ModeCase kCases[] = {
    {Mode::Timing, L"Rtimecount", Mode::Countdown, L"CBCount"},
    {Mode::Countdown, L"Rtiming", Mode::Timing, L"DateTimePicker1"},
    {Mode::Timing, L"Rtiming", Mode::Timing, L"Rtiming"},  // the click itself focuses the button
    {Mode::None, L"Rtiming", Mode::Timing, L"DateTimePicker1"},
    {Mode::Timing, L"Ntimecount", Mode::Countdown, L"CBCount"},
    {Mode::Countdown, L"NNtiming", Mode::Timing, L"DateTimePicker1"},
    {Mode::None, L"NNtimecount", Mode::Countdown, L"CBCount"},
    {Mode::Timing, L"Ntiming", Mode::None, L"BStop"},
    {Mode::Timing, L"NNtiming", Mode::None, L"BStop"},
    {Mode::Countdown, L"Ntimecount", Mode::None, L"BStop"},
    {Mode::Countdown, L"NNtimecount", Mode::None, L"BStop"},
    {Mode::Timing, L"Revent", Mode::Event, L"CBEvent"},
    {Mode::Countdown, L"Nevent", Mode::Event, L"CBEvent"},
    {Mode::None, L"NNevent", Mode::Event, L"CBEvent"},
    {Mode::Event, L"Rtimecount", Mode::Countdown, L"CBCount"},
    {Mode::Event, L"NNevent", Mode::None, L"BStop"},
};

}  // namespace

TEST_F(ModeTest, EachActionMovesAllThreeViewsAndTheFocus)
{
    Show();
    // All cases run in the same window, one after another; Enter sets the mode and the focus anew
    // for each.
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.action, c.action + wcslen(c.action)) + " from " +
                     std::to_string(static_cast<int>(c.from)));
        Enter(c.from);
        if (c.action[0] == L'R')
            ::SendMessageW(Get<ui::RadioButton>(c.action).Handle(), BM_CLICK, 0, 0);
        else
            Pick(c.action);
        ExpectMode(c.to);
        EXPECT_EQ(Focused(), form->Find(c.focus));
    }
}

TEST_F(ModeTest, HiddenInTheTrayTheFocusStaysPut)
{
    Show();
    // Starts from another mode, so the pick below is a real change. With the window showing, the
    // same step moves the focus to DateTimePicker1.
    Enter(Mode::Countdown);
    ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Pick(L"NNtiming");
    ExpectMode(Mode::Timing);
    EXPECT_NE(Focused(), form->Find(L"DateTimePicker1"));
}

TEST_F(ModeTest, ChangingTheModeLeavesAnArmedTaskAlone)
{
    Click(L"BStart");
    // Taken after the start, so it is the armed task's target that must outlive the change of
    // mode.
    const auto target = form->Schedule().Target();
    Pick(L"NNtimecount");
    EXPECT_EQ(form->Schedule().Target(), target);
    EXPECT_TRUE(TimerOn());
}
