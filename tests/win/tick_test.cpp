// The tick against a fake clock: the time left, firing in the target's second,
// the idle return one tick later.

#include <cmath>
#include <functional>
#include <limits>

#include "schedule/command_line.h"
#include "window_fixture.h"

namespace {

class TickTest : public MainWindowTest {
protected:
    void ArmTiming(int hour, int minute)
    {
        Get<ui::DatePicker>(L"DateTimePicker1").SetDate({2026, 12, 15});
        SetField(L"CBHour", std::to_wstring(hour));
        SetField(L"CBMinute", std::to_wstring(minute));
        Click(L"BStart");
    }
    std::vector<std::wstring> Requests() const
    {
        std::vector<std::wstring> requests;
        for (const auto& call : world.power.calls)
            if (call.rfind(L"ExitWindowsEx", 0) == 0 || call == L"LockWorkStation" ||
                call.rfind(L"SetSuspendState", 0) == 0 || call.rfind(L"SendMessage", 0) == 0)
                requests.push_back(call);
        return requests;
    }
};

}  // namespace

TEST_F(TickTest, ShowsTotalsOfDaysMinutesAndSecondsLeft)
{
    world.clock.now = At(2026, 12, 15, 10, 0, 0);
    StartSecondsCountdown(L"90");
    world.time.AdvanceSeconds(0.05);
    Tick();
    EXPECT_EQ(Status(), L"Only: 0 day - 1 minute - 89 second");
}

// Which instants fire is the schedule's rule, tested natively; here the window
// carries the firing out and returns to idle.
TEST_F(TickTest, FiresInTheTargetsSecondThenReturnsToIdle)
{
    world.clock.now = At(2026, 12, 15, 22, 4, 30);
    ArmTiming(22, 5);
    world.clock.now = At(2026, 12, 15, 22, 5, 0, 20);
    Tick();
    EXPECT_EQ(Requests(), std::vector<std::wstring>{L"ExitWindowsEx 0xd 0x80000000"});
    EXPECT_EQ(form->Schedule().Target(), 0.0);
    // The firing tick leaves the timer and the marks alone ...
    EXPECT_TRUE(TimerOn());
    EXPECT_TRUE(Marked(L"NStart"));

    // ... and the next one, still alive, returns to idle without a balloon.
    world.shell.notifications.clear();
    world.time.AdvanceSeconds(0.05);
    Tick();
    EXPECT_FALSE(TimerOn());
    EXPECT_FALSE(Marked(L"NStart"));
    EXPECT_TRUE(Marked(L"NStop"));
    EXPECT_EQ(Status(), L"Ready");
    EXPECT_TRUE(world.shell.notifications.empty());
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(TickTest, FiresTheTypeSelectedWhenTheTaskComesDue)
{
    world.clock.now = At(2026, 12, 15, 7, 59, 0);
    ArmTiming(8, 0);
    Pick(L"NNLock");  // changed while armed
    world.clock.now = At(2026, 12, 15, 8, 0, 0, 10);
    Tick();
    EXPECT_EQ(Requests(), std::vector<std::wstring>{L"LockWorkStation"});
}

TEST_F(TickTest, PastTargetCountsUpwardAndNeverFires)
{
    world.clock.now = At(2026, 12, 15, 9, 0, 0);
    ArmTiming(8, 0);
    Tick();
    EXPECT_EQ(Status(), L"Only: 0 day - 60 minute - 3600 second");
    world.time.AdvanceSeconds(61);
    Tick();
    EXPECT_EQ(Status(), L"Only: 0 day - 61 minute - 3661 second");
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(TimerOn());
}

TEST_F(TickTest, NoTypeSelectedKeepsTheTaskArmedThroughItsSecond)
{
    world.clock.now = At(2026, 12, 15, 22, 4, 0);
    ArmTiming(22, 5);
    ChooseOperation(std::nullopt);
    const auto target = form->Schedule().Target();
    world.clock.now = At(2026, 12, 15, 22, 5, 0, 100);
    Tick();
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(form->Schedule().Target(), target);

    // Chosen within that same second, the type still fires.
    ChooseOperation(morvane::PowerOperation::CloseMonitor);
    world.clock.now = At(2026, 12, 15, 22, 5, 0, 150);
    Tick();
    EXPECT_EQ(Requests(), std::vector<std::wstring>{L"SendMessage 0x112 0xf170 2"});
}

TEST_F(TickTest, RefusedLogOffIsReportedAndTheTaskStaysCleared)
{
    world.clock.now = At(2026, 12, 15, 22, 4, 0);
    ChooseOperation(morvane::PowerOperation::LogOff);
    ArmTiming(22, 5);
    world.power.exitWindowsAccepted = false;
    world.power.lastError = 0;
    world.clock.now = At(2026, 12, 15, 22, 5, 0, 100);
    Tick();
    ASSERT_EQ(world.dialogs.boxes.size(), 1u);
    EXPECT_EQ(world.dialogs.boxes[0].text, L"A call to an OS function failed.");
    EXPECT_EQ(BoxKind(world.dialogs.boxes[0]), static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(form->Schedule().Target(), 0.0);
    Tick();
    EXPECT_FALSE(TimerOn());
    EXPECT_EQ(world.dialogs.boxes.size(), 1u);
}

// The precise alarm, not the window timer, fires a task on its own, and a
// refusal it meets is reported with the window left running.
TEST_F(TickTest, AlarmFiresAndARefusalLeavesTheProgramRunning)
{
    world.clock.followRealTime = true;
    world.power.exitWindowsAccepted = false;
    ChooseOperation(morvane::PowerOperation::LogOff);
    StartSecondsCountdown(L"1");
    auto& timer = Get<ui::Timer>(L"TimerTime");
    // The first tick comes from the timer; hidden, the next wake is the alarm's.
    world.App().RunWhile([&] { return timer.FireCount() == 0; });
    const auto timerTicks = timer.FireCount();
    world.App().RunWhile([&] { return Requests().empty(); });

    EXPECT_EQ(timer.FireCount(), timerTicks);
    EXPECT_EQ(Requests(), std::vector<std::wstring>{L"ExitWindowsEx 0x0 0x80000000"});
    ASSERT_EQ(world.dialogs.boxes.size(), 1u);
    EXPECT_EQ(BoxKind(world.dialogs.boxes[0]), static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(form->Schedule().Target(), 0.0);
    EXPECT_TRUE(::IsWindow(form->Handle()));
}

// Shown, with the clock running, the time left turns every second, so a tick
// would come within each watch.
TEST_F(TickTest, StopBeforeTheNextTickMeansNoMoreTicks)
{
    world.clock.followRealTime = true;
    ::ShowWindow(form->Handle(), SW_SHOW);
    ChooseMode(morvane::ScheduleMode::Countdown);
    SetField(L"CBCount", L"1");
    Click(L"BStart");
    auto& timer = Get<ui::Timer>(L"TimerTime");
    PumpFor(1500);
    const auto whileArmed = timer.FireCount();
    EXPECT_GE(whileArmed, 2u);
    Click(L"BStop");
    PumpFor(1500);
    EXPECT_EQ(timer.FireCount(), whileArmed);
}

// Set forward while hidden, the clock leaves the target a second and a half
// ahead: the window hears of it, shows the time left and fires in the target's
// second, not at the distance it had planned for.
TEST_F(TickTest, AClockSetForwardWhileHiddenIsHeardAndTheTaskFiresOnTime)
{
    world.clock.followRealTime = true;
    world.clock.now = At(2026, 12, 15, 22, 0, 0);
    ArmTiming(22, 10);
    ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_FALSE(form->IsShowing());
    world.time.AdvanceSeconds(600 - 1.5);
    ::SendMessageW(form->Handle(), WM_TIMECHANGE, 0, 0);
    EXPECT_EQ(Status(), L"Only: 0 day - 0 minute - 1 second");
    EXPECT_LE(Get<ui::Timer>(L"TimerTime").Interval(), 1502u);

    ASSERT_TRUE(RunUntil([&] { return !Requests().empty(); }, 5000));
    EXPECT_EQ(Requests(), std::vector<std::wstring>{L"ExitWindowsEx 0xd 0x80000000"});
    EXPECT_LT(world.clock.Now(), At(2026, 12, 15, 22, 10, 1));
}

// A countdown of nothing is due the moment it is armed, from the fields or a
// command line: the first tick fires it, also when that tick falls in the
// next second.
TEST_F(TickTest, ACountdownOfNothingFiresAtTheFirstTick)
{
    const std::function<void()> arms[] = {
        [this] {
            ChooseMode(morvane::ScheduleMode::Countdown);
            SetField(L"CBCount", L"0");
            Get<ui::ComboBox>(L"CBUnit").SetItemIndex(0);
            Click(L"BStart");
        },
        [this] {
            form->CarryOut(morvane::ParseCommandLine({L"/in", L"0"}).command);
        },
    };
    for (const auto& arm : arms) {
        world.power.calls.clear();
        world.clock.now = At(2026, 12, 15, 10, 0, 0, 990);
        arm();
        ASSERT_TRUE(TimerOn());
        world.time.AdvanceSeconds(0.05);
        Tick();
        EXPECT_EQ(Requests(), std::vector<std::wstring>{L"ExitWindowsEx 0xd 0x80000000"});
        EXPECT_EQ(form->Schedule().Target(), 0.0);
        Tick();
        EXPECT_FALSE(TimerOn());
    }
}

// Every odd target is the schedule's to answer (tested natively); one shows the
// window's own path through the status bar, the tick timer and the alarm.
TEST_F(TickTest, AnyTargetValueIsSafe)
{
    Click(L"BStart");
    form->Schedule().MoveTargetOnly(std::numeric_limits<double>::quiet_NaN());
    Tick();
    EXPECT_EQ(Status().rfind(L"Only: ", 0), 0u);
    EXPECT_TRUE(Requests().empty());
}
