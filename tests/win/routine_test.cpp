// Repeating timing tasks and waking the computer for a task, through the
// window: arming on the next occurrence, coming round again after firing, the
// routine kept for the next start, the resume from sleep and the balloons. The
// days themselves are the repeat rules' own tables (tests/native).

#include <filesystem>

#include "file_helpers.h"
#include "schedule/command_line.h"
#include "window_fixture.h"

using morvane::CivilDate;
using morvane::PowerOperation;

namespace {

constexpr wchar_t kRoutineNotice[] =
    L"The task repeats only while Morvane runs; turn on Auto Run to keep it after a restart.";
constexpr wchar_t kWakeTimersOff[] =
    L"The computer will not wake for the task: the power plan does not allow wake timers on this power source.";
constexpr wchar_t kNoResume[] = L"The computer will not wake for the task: this system cannot wake on a timer.";

class RoutineTest : public MainWindowTest {
protected:
    std::wstring SettingsPath() const { return world.shell.root + L"\\AppData\\morvane\\set.ini"; }
    void Store(const std::string& lines)
    {
        std::filesystem::create_directories(world.shell.root + L"\\AppData\\morvane");
        WriteBytes(SettingsPath(), lines);
    }
    // A timing task at hh:mm on a date; a routine replaces the date.
    void ArmAt(int hour, int minute, CivilDate date = {2026, 12, 15})
    {
        Get<ui::DatePicker>(L"DateTimePicker1").SetDate(date);
        SetField(L"CBHour", std::to_wstring(hour));
        SetField(L"CBMinute", std::to_wstring(minute));
        Click(L"BStart");
    }
    CivilDate Shown() const { return Get<ui::DatePicker>(L"DateTimePicker1").Date(); }
    std::vector<std::wstring> Requests() const { return world.power.Requests(); }
    std::vector<std::wstring> BalloonTexts() const
    {
        std::vector<std::wstring> texts;
        for (const auto& balloon : world.shell.Balloons())
            if (balloon.title == L"Morvane")
                texts.push_back(balloon.info);
        return texts;
    }
    bool KeptAwake() const
    {
        bool on = false;
        for (const auto& call : world.power.calls) {
            if (call == L"KeepSystemAwake on")
                on = true;
            if (call == L"KeepSystemAwake off")
                on = false;
        }
        return on;
    }
    void Broadcast(WPARAM event) { ::SendMessageW(form->Handle(), WM_POWERBROADCAST, event, 0); }
};

}  // namespace

// 2026-12-15 is a Tuesday.
TEST_F(RoutineTest, ArmsTheNextOccurrenceAndComesRoundAgainAfterACloseMonitor)
{
    const struct {
        const wchar_t* item;
        morvane::DateTime now;
        CivilDate first;
        CivilDate next;
    } cases[] = {
        {L"NEveryDay", At(2026, 12, 15, 21, 0, 0), {2026, 12, 15}, {2026, 12, 16}},
        // Past today's time: tomorrow's.
        {L"NNEveryDay", At(2026, 12, 15, 23, 0, 0), {2026, 12, 16}, {2026, 12, 17}},
        {L"NWeekdays", At(2026, 12, 18, 21, 0, 0), {2026, 12, 18}, {2026, 12, 21}},
        {L"NNWeekend", At(2026, 12, 15, 21, 0, 0), {2026, 12, 19}, {2026, 12, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item, c.item + wcslen(c.item)));
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
        world.power.calls.clear();
        world.clock.now = c.now;
        Pick(c.item);
        ChooseOperation(PowerOperation::CloseMonitor);
        ArmAt(22, 5, {2026, 12, 25});
        EXPECT_EQ(Shown(), c.first);
        EXPECT_EQ(form->Schedule().Target(), At(c.first.year, c.first.month, c.first.day, 22, 5, 0));

        world.clock.now = At(c.first.year, c.first.month, c.first.day, 22, 5, 0, 20);
        Tick();
        ASSERT_EQ(Requests().size(), 1u);
        EXPECT_EQ(Requests()[0].rfind(L"SendMessage", 0), 0u);
        EXPECT_EQ(Shown(), c.next);
        EXPECT_EQ(form->Schedule().Target(), At(c.next.year, c.next.month, c.next.day, 22, 5, 0));
        EXPECT_TRUE(form->Schedule().IsRunning());
        EXPECT_TRUE(Marked(L"NStart"));
        // Between occurrences nothing more is carried out.
        world.time.AdvanceSeconds(60);
        Tick();
        EXPECT_EQ(Requests().size(), 1u);
    }
}

TEST_F(RoutineTest, ARefusedRequestStillComesRoundAgain)
{
    world.clock.now = At(2026, 12, 15, 21, 0, 0);
    world.power.exitWindowsAccepted = false;
    Pick(L"NEveryDay");
    ChooseOperation(PowerOperation::LogOff);
    ArmAt(22, 5);
    world.clock.now = At(2026, 12, 15, 22, 5, 0, 20);
    Tick();
    ASSERT_EQ(world.dialogs.boxes.size(), 1u);  // the refusal, reported
    EXPECT_EQ(form->Schedule().Target(), At(2026, 12, 16, 22, 5, 0));
}

// Only an armed routine is stored, so a file without one keeps its bytes.
TEST_F(RoutineTest, OnlyAnArmedRoutineIsKeptForTheNextStart)
{
    world.clock.now = At(2026, 12, 15, 21, 0, 0);
    const auto routineStored = [&] {
        form->SaveSettings();
        return ReadBytes(SettingsPath()).find("Routine=1\r\n") != std::string::npos;
    };
    ArmAt(22, 5);  // Once
    EXPECT_FALSE(routineStored());
    Pick(L"NEveryDay");
    ArmAt(22, 5);
    EXPECT_TRUE(routineStored());
    Click(L"BStop");
    EXPECT_FALSE(routineStored());
    ArmAt(22, 5);
    ChooseMode(morvane::ScheduleMode::Countdown);
    Click(L"BStart");  // a countdown replaces the routine
    EXPECT_FALSE(routineStored());
}

// An occurrence that passed while the program was not running is never
// carried out late, not even one a moment ago; the next one is armed.
TEST_F(RoutineTest, ARoutineKeptIsArmedAtStartForTheNextOccurrenceOnly)
{
    const struct {
        morvane::DateTime now;
        const char* repeat;
        CivilDate armed;
    } cases[] = {
        {At(2026, 12, 15, 21, 0, 0), "Repeat=1", {2026, 12, 15}},
        {At(2026, 12, 15, 22, 5, 2), "Repeat=1", {2026, 12, 16}},
        {At(2026, 12, 16, 8, 0, 0), "Repeat=1", {2026, 12, 16}},
        {At(2026, 12, 18, 22, 30, 0), "Repeat=2", {2026, 12, 21}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.repeat);
        world.power.calls.clear();
        world.clock.now = c.now;
        Store(std::string("[set]\r\nHour=22\r\nMinute=5\r\nShutDown=0\r\nCloseMonitor=1\r\n") + c.repeat +
              "\r\nRoutine=1\r\n");
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
        EXPECT_TRUE(form->Schedule().IsRunning());
        EXPECT_EQ(form->Schedule().Target(), At(c.armed.year, c.armed.month, c.armed.day, 22, 5, 0));
        EXPECT_EQ(Shown(), c.armed);
        Tick();
        EXPECT_TRUE(Requests().empty());
    }
    // Without its key, or with Once, nothing is armed.
    for (const char* lines : {"[set]\r\nHour=22\r\nMinute=5\r\nRepeat=1\r\n", "[set]\r\nHour=22\r\nRoutine=1\r\n"}) {
        Store(lines);
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
        EXPECT_FALSE(form->Schedule().IsRunning()) << lines;
    }
}

TEST_F(RoutineTest, WithAutoRunOffARoutineSaysSoOncePerRun)
{
    world.clock.now = At(2026, 12, 15, 21, 0, 0);
    Pick(L"NEveryDay");
    ArmAt(22, 5);
    Tick();
    EXPECT_EQ(BalloonTexts(), std::vector<std::wstring>{kRoutineNotice});
    ArmAt(22, 6);
    Tick();
    EXPECT_EQ(BalloonTexts().size(), 1u);

    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    world.shell.notifications.clear();
    form->Choices().autoRun.SetOn(true);
    Pick(L"NEveryDay");
    ArmAt(22, 5);
    Tick();
    EXPECT_TRUE(BalloonTexts().empty());
}

TEST_F(RoutineTest, CommandLineSetsTheRepeatAndTheWakeAndArms)
{
    world.clock.now = At(2026, 12, 15, 23, 0, 0);
    const auto parsed = morvane::ParseCommandLine({L"/at", L"22:05", L"/every", L"weekend", L"/wake", L"/monitoroff"});
    ASSERT_EQ(parsed.error, L"");
    form->CarryOut(parsed.command);
    EXPECT_TRUE(Marked(L"NWeekend"));
    EXPECT_TRUE(Marked(L"NNWake"));
    EXPECT_TRUE(Selected(L"RCloseMonitor"));
    EXPECT_EQ(form->Schedule().Target(), At(2026, 12, 19, 22, 5, 0));
    Tick();
    ASSERT_FALSE(world.power.timerResumes.empty());
    EXPECT_TRUE(world.power.timerResumes.back());
}

TEST_F(RoutineTest, TheAlarmWakesTheComputerOnlyWhileWakeIsOn)
{
    world.clock.now = At(2026, 12, 15, 21, 0, 0);
    ArmAt(22, 5);
    Tick();
    ASSERT_FALSE(world.power.timerResumes.empty());
    EXPECT_FALSE(world.power.timerResumes.back());

    Pick(L"NWake");
    ChooseMode(morvane::ScheduleMode::Countdown);
    SetField(L"CBCount", L"5");
    Click(L"BStart");
    Tick();
    EXPECT_TRUE(world.power.timerResumes.back());
    EXPECT_TRUE(BalloonTexts().empty());
}

// Where the computer cannot wake, the task is armed all the same, with a word why.
TEST_F(RoutineTest, WhenWakingCannotHappenStartSaysWhyAndArms)
{
    const struct {
        bool timersAllowed;
        bool resumeSupported;
        const wchar_t* notice;
    } cases[] = {
        {false, true, kWakeTimersOff},
        {true, false, kNoResume},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
        world.shell.notifications.clear();
        world.power.wakeTimersAllowed = c.timersAllowed;
        world.power.resumeSupported = c.resumeSupported;
        world.clock.now = At(2026, 12, 15, 21, 0, 0);
        Pick(L"NWake");
        ArmAt(22, 5);
        Tick();
        EXPECT_EQ(BalloonTexts(), std::vector<std::wstring>{c.notice});
        EXPECT_TRUE(form->Schedule().IsRunning());
    }
}

// Woken by its own alarm, the task fires in its second and the system is kept
// awake until then; a second slept through is still not fired late.
TEST_F(RoutineTest, AResumeFiresOnlyWhenWokenForTheTask)
{
    const struct {
        const char* name;
        bool wake;
        double resumedAfterSecond;  // seconds from the start of the target's second
        bool firesAtResume;
        bool keptAwakeAtResume;
    } cases[] = {
        {"woken for it, in its second", true, 0.3, true, false},
        {"woken for it, in the catch-up", true, 3, true, false},
        {"woken a minute early", true, -60, false, true},
        {"slept through", true, 10, false, false},
        {"not asked to wake", false, 3, false, false},
        {"the user's resume long before", true, -3600, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
        world.power.calls.clear();
        world.clock.now = At(2026, 12, 15, 20, 0, 0);
        form->Choices().wake.SetOn(c.wake);
        ChooseOperation(PowerOperation::CloseMonitor);
        ArmAt(22, 5);
        Tick();
        Broadcast(PBT_APMSUSPEND);
        world.clock.now = At(2026, 12, 15, 22, 5, 0) + c.resumedAfterSecond / 86400.0;
        Broadcast(PBT_APMRESUMEAUTOMATIC);
        EXPECT_EQ(KeptAwake(), c.wake && c.resumedAfterSecond > -120 && c.resumedAfterSecond < 5);
        Tick();
        EXPECT_EQ(Requests().size(), c.firesAtResume ? 1u : 0u);
        EXPECT_EQ(KeptAwake(), c.keptAwakeAtResume);
        if (c.keptAwakeAtResume) {
            // Held until the task fires, then let go.
            world.clock.now = At(2026, 12, 15, 22, 5, 0, 10);
            Tick();
            EXPECT_EQ(Requests().size(), 1u);
            EXPECT_FALSE(KeptAwake());
        }
    }
}

TEST_F(RoutineTest, StopLetsTheSystemSleepAgain)
{
    world.clock.now = At(2026, 12, 15, 22, 4, 0);
    Pick(L"NWake");
    ArmAt(22, 5);
    Tick();
    Broadcast(PBT_APMSUSPEND);
    Broadcast(PBT_APMRESUMEAUTOMATIC);
    EXPECT_TRUE(KeptAwake());
    Click(L"BStop");
    EXPECT_FALSE(KeptAwake());
}
