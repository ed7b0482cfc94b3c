// Repeating timing tasks and waking the computer for a task, through the
// window: arming on the next occurrence, coming round again after firing, the
// routine kept for the next start, the resume from sleep and the balloons. The
// days themselves are the repeat rules' own tables (tests/native).

#include <filesystem>
#include <functional>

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
public:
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
        // The last case's routine went to the settings before its request, and
        // a new window would arm it again.
        std::filesystem::remove(SettingsPath());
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

// A second that went by unfired (slept through, the clock set past it) is
// never carried out late: a routine comes round for its next occurrence at
// once and says once what was missed; a one-off task stays as it was, its
// elapsed time shown, until Stop or Start.
TEST_F(RoutineTest, AMissedOccurrenceComesRoundAtOnceAndSaysSo)
{
    const struct {
        const char* name;
        bool repeats;
        std::function<void(RoutineTest&)> miss;
    } cases[] = {
        {"slept through the night", true,
         [](RoutineTest& t) {
             t.Broadcast(PBT_APMSUSPEND);
             t.world.time.AdvanceSeconds(10 * 3600);
             t.Broadcast(PBT_APMRESUMESUSPEND);
         }},
        {"the clock set eight minutes past it", true,
         [](RoutineTest& t) {
             t.world.clock.now = At(2026, 12, 15, 22, 13, 4);
             ::SendMessageW(t.form->Handle(), WM_TIMECHANGE, 0, 0);
         }},
        {"the loop held up past the catch-up", true,
         [](RoutineTest& t) {
             t.world.clock.now = At(2026, 12, 15, 22, 5, 10);
             t.Tick();
         }},
        {"a one-off task slept through", false,
         [](RoutineTest& t) {
             t.Broadcast(PBT_APMSUSPEND);
             t.world.time.AdvanceSeconds(10 * 3600);
             t.Broadcast(PBT_APMRESUMESUSPEND);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
        world.power.calls.clear();
        world.shell.notifications.clear();
        world.clock.now = At(2026, 12, 15, 21, 0, 0);
        form->Choices().autoRun.SetOn(true);  // no notice of its own
        form->Choices().repeat.Set(c.repeats ? morvane::Repeat::EveryDay : morvane::Repeat::Once);
        ArmAt(22, 5);
        Tick();
        world.shell.notifications.clear();
        c.miss(*this);
        EXPECT_TRUE(Marked(L"NStart"));
        if (c.repeats) {
            EXPECT_EQ(form->Schedule().Target(), At(2026, 12, 16, 22, 5, 0));
            EXPECT_EQ(Shown(), (CivilDate{2026, 12, 16}));
            ASSERT_EQ(BalloonTexts().size(), 1u);
            EXPECT_NE(BalloonTexts()[0].find(L"Shutdown at 22:05 on "), std::wstring::npos) << BalloonTexts()[0];
            EXPECT_NE(BalloonTexts()[0].find(L"was missed"), std::wstring::npos);
            EXPECT_EQ(Status(), form->Schedule().Remaining(world.clock).value()) << "counting down";
        } else {
            EXPECT_EQ(form->Schedule().Target(), At(2026, 12, 15, 22, 5, 0));
            EXPECT_TRUE(BalloonTexts().empty());
        }
        // Nothing late, and nothing more to say.
        for (int i = 0; i < 3; ++i) {
            world.time.AdvanceSeconds(30);
            Tick();
        }
        EXPECT_TRUE(Requests().empty());
        EXPECT_EQ(BalloonTexts().size(), c.repeats ? 1u : 0u);
    }
}

// The warning's answers act on this occurrence only: a postpone leaves the
// days and the time of day as they were, and Do It Now is the task firing
// early, after which it comes round as after any firing.
TEST_F(RoutineTest, PostponeAndDoItNowActOnThisOccurrenceOnly)
{
    world.clock.now = At(2026, 12, 15, 21, 0, 0);
    Pick(L"NWarn");
    Pick(L"NEveryDay");
    ChooseOperation(PowerOperation::CloseMonitor);
    ArmAt(22, 5);

    world.clock.now = At(2026, 12, 15, 22, 4, 30);
    Tick();
    PressOnWarning(L"BPostpone");
    EXPECT_EQ(form->Schedule().Target(), At(2026, 12, 15, 22, 15, 0));
    EXPECT_EQ(Get<ui::ComboBox>(L"CBHour").Text(), L"22");
    EXPECT_EQ(Get<ui::ComboBox>(L"CBMinute").Text(), L"5");
    form->SaveSettings();
    const std::string saved = ReadBytes(SettingsPath());
    EXPECT_NE(saved.find("Hour=22\r\nMinute=5\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Routine=1\r\n"), std::string::npos) << saved;

    world.clock.now = At(2026, 12, 15, 22, 15, 0, 10);
    Tick();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(form->Schedule().Target(), At(2026, 12, 16, 22, 5, 0)) << "1430 minutes on, not 1440";

    world.clock.now = At(2026, 12, 16, 22, 4, 30);
    Tick();
    PressOnWarning(L"BDoItNow");
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_TRUE(form->Schedule().IsRunning());
    EXPECT_EQ(form->Schedule().Target(), At(2026, 12, 17, 22, 5, 0));
    for (int i = 0; i < 4; ++i) {
        world.time.AdvanceSeconds(15);
        Tick();
    }
    EXPECT_EQ(Requests().size(), 2u) << "its own second, once done early, is not carried out again";
    EXPECT_TRUE(Marked(L"NStart"));
    EXPECT_NE(Status(), L"Ready");
}

// A tick that reads the second as begun half a millisecond before it starts
// fires it; the routine then comes round for the next day, not for the same
// second again.
TEST_F(RoutineTest, AnOccurrenceFiresOnceWhenTheTickComesAHairEarly)
{
    world.clock.now = At(2026, 12, 15, 21, 0, 0);
    Pick(L"NEveryDay");
    ChooseOperation(PowerOperation::Lock);
    ArmAt(22, 5);
    world.clock.now = At(2026, 12, 15, 22, 5, 0) - 0.4 / 86400000.0;
    Tick();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(form->Schedule().Target(), At(2026, 12, 16, 22, 5, 0));
    world.clock.now = At(2026, 12, 15, 22, 5, 0, 100);
    Tick();
    EXPECT_EQ(Requests().size(), 1u);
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

// Woken by its own alarm, the task fires at the resume, also one that took a
// minute (hibernation); woken ahead of its second, the system is kept awake
// until it fires. A second slept through is still never fired late.
TEST_F(RoutineTest, AResumeFiresOnlyWhenWokenForTheTask)
{
    const struct {
        const char* name;
        bool wake;
        bool wakeTimersAllowed;
        double resumedAfterSecond;  // seconds from the start of the target's second
        bool firesAtResume;
        bool keptAwakeAtResume;
    } cases[] = {
        {"woken for it, in its second", true, true, 0.3, true, false},
        {"woken for it, in the catch-up", true, true, 3, true, false},
        {"woken for it, a slow resume from hibernation", true, true, 60, true, false},
        {"woken for it, resumed just within two minutes", true, true, 119.5, true, false},
        {"resumed after two minutes: slept through", true, true, 121, false, false},
        {"woken two minutes early", true, true, -120, false, true},
        {"woken a minute early", true, true, -60, false, true},
        {"not asked to wake", false, true, 3, false, false},
        {"wake timers off in the power plan", true, false, 3, false, false},
        {"the user's resume long before", true, true, -3600, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
        world.power.calls.clear();
        world.power.wakeTimersAllowed = c.wakeTimersAllowed;
        world.clock.now = At(2026, 12, 15, 20, 0, 0);
        form->Choices().wake.SetOn(c.wake);
        ChooseOperation(PowerOperation::CloseMonitor);
        ArmAt(22, 5);
        Tick();
        Broadcast(PBT_APMSUSPEND);
        world.clock.now = At(2026, 12, 15, 22, 5, 0) + c.resumedAfterSecond / 86400.0;
        Broadcast(PBT_APMRESUMEAUTOMATIC);
        EXPECT_EQ(KeptAwake(), c.keptAwakeAtResume);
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

// The hold lasts only while its second is armed and ahead within two minutes:
// a computer put to sleep again under it, or whose clock went back, may sleep.
TEST_F(RoutineTest, TheSystemIsHeldAwakeOnlyWhileTheSecondIsArmedAndNear)
{
    const struct {
        const char* name;
        std::function<void(RoutineTest&)> then;
    } cases[] = {
        {"slept again through the second",
         [](RoutineTest& t) {
             t.Broadcast(PBT_APMSUSPEND);
             t.world.clock.now = At(2026, 12, 15, 23, 0, 0);
             t.Broadcast(PBT_APMRESUMESUSPEND);
         }},
        {"the clock set back an hour",
         [](RoutineTest& t) {
             t.world.clock.now = At(2026, 12, 15, 21, 4, 0);
             ::SendMessageW(t.form->Handle(), WM_TIMECHANGE, 0, 0);
         }},
        {"the target moved an hour on",
         [](RoutineTest& t) {
             t.SetField(L"CBHour", L"23");
             t.form->Get<ui::ComboBox>(L"CBHour").OnChange();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
        world.power.calls.clear();
        world.clock.now = At(2026, 12, 15, 20, 0, 0);
        form->Choices().wake.SetOn(true);
        ChooseOperation(PowerOperation::CloseMonitor);
        ArmAt(22, 5);
        Tick();
        Broadcast(PBT_APMSUSPEND);
        world.clock.now = At(2026, 12, 15, 22, 4, 0);
        Broadcast(PBT_APMRESUMEAUTOMATIC);
        ASSERT_TRUE(KeptAwake());
        c.then(*this);
        EXPECT_FALSE(KeptAwake());
        EXPECT_TRUE(Requests().empty());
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
