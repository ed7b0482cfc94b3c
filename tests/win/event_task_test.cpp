// The event task in the window: its fields, arming and firing for each event
// through the fake input, network and processes, the warning before firing
// and the settings it keeps.

#include <cstring>
#include <filesystem>
#include <functional>

#include "app/warning_window.h"
#include "file_helpers.h"
#include "window_fixture.h"

namespace {

constexpr wchar_t kEncoder[] = L"C:\\Tools\\encoder.exe";

class EventTaskTest : public MainWindowTest {
protected:
    // Arms the event at the item of CBEvent given, with a count of minutes.
    void Arm(int kind, const std::wstring& minutes = L"2")
    {
        ChooseMode(morvane::ScheduleMode::Event);
        Choose(L"CBEvent", kind);
        SetField(L"CBEventCount", minutes);
        Get<ui::ComboBox>(L"CBEventUnit").SetItemIndex(0);
        Click(L"BStart");
    }
    // Arms the exit of the program listed with a window at the index given.
    void ArmProgram(int index)
    {
        ChooseMode(morvane::ScheduleMode::Event);
        Choose(L"CBEvent", 2);
        Open(L"CBProgram");
        Choose(L"CBProgram", index);
        Click(L"BStart");
    }
    std::vector<std::wstring> Requests() const
    {
        std::vector<std::wstring> requests;
        for (const auto& call : world.power.calls)
            if (call.rfind(L"ExitWindowsEx", 0) == 0)
                requests.push_back(call);
        return requests;
    }
    // What the loop does between messages: the waited-on handles that came due.
    void Loop()
    {
        Pump();
        world.App().ProcessMessages();
    }
    void Resume() { ::SendMessageW(form->Handle(), WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0); }
    // Windows tells of the battery's charge or the power source.
    void PowerSetting(const GUID& setting, DWORD value)
    {
        struct {
            POWERBROADCAST_SETTING head;
            BYTE rest[sizeof(DWORD)];
        } message{};
        message.head.PowerSetting = setting;
        message.head.DataLength = sizeof value;
        std::memcpy(message.head.Data, &value, sizeof value);
        ::SendMessageW(form->Handle(), WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(&message));
    }
    // A reading of the system's load five seconds on.
    void Sample(const std::function<void()>& change)
    {
        world.time.AdvanceTicks(static_cast<DWORD>(morvane::kQuietSampleMs));
        change();
        Tick();
    }
    bool Armed() const { return form->Choices().lastStartOrStop.Value() == RunMark::Started; }
    std::wstring SettingsPath() const { return world.shell.root + L"\\AppData\\morvane\\set.ini"; }
};

}  // namespace

// The event's own fields show while its mode is chosen, and the start makes
// no window for them until then: each box's list is a window of its own.
TEST_F(EventTaskTest, TheEventPickedShowsItsOwnFieldsWhileItsModeIsChosen)
{
    auto visible = [this](const wchar_t* name) { return ::IsWindowVisible(Get<ui::ComboBox>(name).Handle()) != 0; };
    ::ShowWindow(form->Handle(), SW_SHOW);
    Pump();
    EXPECT_EQ(Get<ui::ComboBox>(L"CBEvent").Text(), L"No Input For");
    for (const wchar_t* name : {L"CBEventCount", L"CBEventUnit", L"CBProgram"})
        EXPECT_EQ(Get<ui::ComboBox>(name).Handle(), nullptr) << std::wstring(name);
    EXPECT_EQ(Get<ui::ComboBox>(L"CBEventCount").Text(), L"10");
    EXPECT_EQ(Get<ui::ComboBox>(L"CBEventUnit").ItemIndex(), 0);

    // Entering the event list selects the mode, which shows the count and unit
    // with what they held.
    Get<ui::ComboBox>(L"CBEvent").SetFocus();
    EXPECT_TRUE(Selected(L"Revent"));
    EXPECT_TRUE(Marked(L"Nevent"));
    EXPECT_TRUE(Marked(L"NNevent"));
    EXPECT_TRUE(visible(L"CBEventCount"));
    EXPECT_TRUE(visible(L"CBEventUnit"));
    EXPECT_FALSE(visible(L"CBProgram"));
    EXPECT_EQ(Get<ui::ComboBox>(L"CBEventCount").Text(), L"10");
    EXPECT_EQ(Get<ui::ComboBox>(L"CBEventUnit").Text(), L"Minutes");

    Choose(L"CBEvent", 2);
    EXPECT_FALSE(visible(L"CBEventCount"));
    EXPECT_FALSE(visible(L"CBEventUnit"));
    EXPECT_TRUE(visible(L"CBProgram"));
    Choose(L"CBEvent", 1);
    EXPECT_TRUE(visible(L"CBEventUnit"));
    EXPECT_FALSE(visible(L"CBProgram"));

    // Another mode hides them again; the lists take no typing.
    ChooseMode(morvane::ScheduleMode::Countdown);
    EXPECT_FALSE(visible(L"CBEventCount"));
    EXPECT_FALSE(visible(L"CBEventUnit"));
    EXPECT_EQ(Get<ui::ComboBox>(L"CBEvent").EditHandle(), nullptr);
    EXPECT_EQ(Get<ui::ComboBox>(L"CBEventUnit").EditHandle(), nullptr);
    EXPECT_NE(Get<ui::ComboBox>(L"CBEventCount").EditHandle(), nullptr);
}

TEST_F(EventTaskTest, TheProgramListIsReadWhenOpenedOneEntryAProgramAndKeepsThePick)
{
    world.programs.programWindows = {{100, kEncoder, L"Encoding 45%"},
                                     {104, L"c:/tools/ENCODER.EXE", L"Second window"},
                                     {200, L"C:\\Windows\\notepad.exe", L"Untitled - Notepad"}};
    ChooseMode(morvane::ScheduleMode::Event);
    Choose(L"CBEvent", 2);
    auto& list = Get<ui::ComboBox>(L"CBProgram");
    EXPECT_EQ(list.ItemCount(), 0);
    Open(L"CBProgram");
    ASSERT_EQ(list.ItemCount(), 2);
    EXPECT_EQ(list.Item(0), L"encoder.exe - Encoding 45%");
    EXPECT_EQ(list.Item(1), L"notepad.exe - Untitled - Notepad");
    Choose(L"CBProgram", 1);

    world.programs.programWindows.erase(world.programs.programWindows.begin() + 2);  // Notepad closed
    Open(L"CBProgram");
    ASSERT_EQ(list.ItemCount(), 2);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(list.Item(1), L"notepad.exe");
}

TEST_F(EventTaskTest, NoInputFiresAfterItsCountRestartedByInputAHeldDisplayAndAResume)
{
    Arm(0);
    ASSERT_TRUE(Armed());
    Tick();
    EXPECT_EQ(Status(), L"No input: 2 minute - 0 second left");
    // Hidden, the next look is when the count could run out, not a beat.
    Tick();
    EXPECT_EQ(Get<ui::Timer>(L"TimerTime").Interval(), 120001u);

    world.time.AdvanceTicks(90000);
    world.input.InputNow();
    world.time.AdvanceTicks(60000);
    Tick();
    EXPECT_EQ(Status(), L"No input: 1 minute - 0 second left");

    world.input.displayHeld = true;  // a film plays on past the count
    world.time.AdvanceTicks(120000);
    Tick();
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Get<ui::Timer>(L"TimerTime").Interval(), static_cast<UINT>(morvane::kHeldLookMs + 1));
    world.input.displayHeld = false;
    Tick();
    world.time.AdvanceTicks(100000);
    Resume();  // the input tick stood still while asleep
    world.time.AdvanceTicks(100000);
    Tick();
    EXPECT_TRUE(Requests().empty());
    world.time.AdvanceTicks(20000);
    Tick();
    EXPECT_EQ(Requests().size(), 1u);
    Tick();  // back to idle, as after a clock task
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Status(), L"Ready");
    EXPECT_FALSE(TimerOn());
}

// A timer overdue from before a sleep may come before the system's word of the
// resume: the sleep counts as no idle time all the same, whichever comes first.
TEST_F(EventTaskTest, ASleepIsNoIdleTimeWhicheverComesFirstAtTheWake)
{
    Arm(0, L"10");
    Tick();
    ::SendMessageW(form->Handle(), WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    world.time.AdvanceSeconds(3 * 3600);
    Tick();  // the look overdue since before the sleep
    Resume();
    world.time.AdvanceSeconds(9 * 60);
    Tick();
    EXPECT_TRUE(Requests().empty());
    world.time.AdvanceSeconds(61);
    Tick();
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(EventTaskTest, NetworkQuietIsSampledOnlyWhileArmedAndRestartsWhenTrafficRises)
{
    form->Choices().quietBytesPerSecond = 10 * 1024;
    world.network.trafficTotal = 1'000'000;
    PumpFor(100);
    EXPECT_EQ(world.network.trafficReads, 0);
    Arm(1, L"1");
    EXPECT_EQ(world.network.trafficReads, 1);
    EXPECT_EQ(Get<ui::Timer>(L"TimerTime").Interval(), 50u);
    const auto sample = [this](ULONG64 bytes) {
        world.time.AdvanceTicks(static_cast<DWORD>(morvane::kQuietSampleMs));
        *world.network.trafficTotal += bytes;
        Tick();
    };
    sample(5 * 40 * 1024);  // 40 KB/s: a download still running
    EXPECT_EQ(Status(), L"Network quiet: 0 minute - 0 second of 1 minute (40 KB/s)");
    EXPECT_EQ(Get<ui::Timer>(L"TimerTime").Interval(), static_cast<UINT>(morvane::kQuietSampleMs + 1));
    for (int i = 0; i < 11; ++i)
        sample(5 * 2 * 1024);
    EXPECT_EQ(Status(), L"Network quiet: 0 minute - 55 second of 1 minute (2 KB/s)");
    EXPECT_TRUE(Requests().empty());
    sample(5 * 2 * 1024);
    EXPECT_EQ(Requests().size(), 1u);

    const int reads = world.network.trafficReads;
    Arm(1, L"1");
    Click(L"BStop");
    world.time.AdvanceTicks(60000);
    PumpFor(100);
    EXPECT_EQ(world.network.trafficReads, reads + 1);
    EXPECT_FALSE(TimerOn());
}

// The processor's use and the disks' traffic: sampled only while armed, the
// count restarted by a reading above the level or by none at all.
TEST_F(EventTaskTest, ProcessorAndDiskQuietCountBelowTheirLevelAndRestartAtABusyOrMissingReading)
{
    struct Case {
        const char* name;
        int kind;
        std::function<void(FakeWorld&, bool busy)> run;  // five seconds of work, or of rest
        std::function<void(FakeWorld&, bool)> readable;
        const wchar_t *busyStatus, *quietStatus, *unreadStatus;
    };
    constexpr ULONG64 kTicks = 5 * 10'000'000ULL;
    const Case cases[] = {
        {"processor", 3, [](FakeWorld& w, bool busy) { w.load.RunProcessor(kTicks, busy ? 0.5 : 0.19); },
         [](FakeWorld& w, bool on) {
             if (!on)
                 w.load.processorTimes.reset();
         },
         L"Processor 50% (below 20%) for 0:00 of 1:00", L"Processor 19% (below 20%) for 0:55 of 1:00",
         L"Processor (below 20%) for 0:00 of 1:00"},
        {"disk", 4,
         [](FakeWorld& w, bool busy) {
             if (w.load.diskBytes)
                 *w.load.diskBytes += 5 * (busy ? 3000 : 900) * 1024ULL;
         },
         [](FakeWorld& w, bool on) { w.load.diskBytes = on ? std::optional<ULONG64>(1'000'000) : std::nullopt; },
         L"Disk 3000 KB/s (below 1024 KB/s) for 0:00 of 1:00", L"Disk 900 KB/s (below 1024 KB/s) for 0:55 of 1:00",
         L"Disk (below 1024 KB/s) for 0:00 of 1:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.power.calls.clear();
        PumpFor(50);
        const int idleReads = world.load.reads;
        EXPECT_EQ(world.load.reads, idleReads);
        ChooseMode(morvane::ScheduleMode::Event);
        Choose(L"CBEvent", c.kind);
        SetField(L"CBEventCount", L"1");
        SetField(L"CBEventPercent", L"20");
        Click(L"BStart");
        ASSERT_TRUE(Armed());
        Sample([&] { c.run(world, true); });
        EXPECT_EQ(Status(), c.busyStatus);
        for (int i = 0; i < 11; ++i)
            Sample([&] { c.run(world, false); });
        EXPECT_EQ(Status(), c.quietStatus);
        // No reading: the count starts again from the next.
        Sample([&] { c.readable(world, false); });
        EXPECT_EQ(Status(), c.unreadStatus);
        c.readable(world, true);
        for (int i = 0; i < 12; ++i)
            Sample([&] { c.run(world, false); });
        EXPECT_TRUE(Requests().empty());
        Sample([&] { c.run(world, false); });
        EXPECT_EQ(Requests().size(), 1u);
        Tick();
        const int reads = world.load.reads;
        world.time.AdvanceTicks(60000);
        PumpFor(50);
        EXPECT_EQ(world.load.reads, reads);
        EXPECT_FALSE(TimerOn());
    }
}

// A render sits idle in its window when done: its processes' own use tells,
// and its end is quiet too. One whose use cannot be asked is not armed.
TEST_F(EventTaskTest, ProgramQuietCountsItsProcessesUseAndItsEnd)
{
    constexpr wchar_t kRender[] = L"C:\\Render\\render.exe";
    world.programs.programWindows = {{100, kRender, L"Rendering"}};
    world.programs.StartProcess(100, kRender);
    world.programs.StartProcess(101, L"c:\\render\\RENDER.exe");
    world.load.processes[100] = {};
    world.load.processes[101] = {};
    ChooseMode(morvane::ScheduleMode::Event);
    Choose(L"CBEvent", 5);
    Open(L"CBProgram");
    Choose(L"CBProgram", 0);
    SetField(L"CBEventCount", L"1");
    Click(L"BStart");
    ASSERT_TRUE(Armed());
    Tick();
    EXPECT_EQ(Status(), L"render.exe (below 2% and 16 KB/s) for 0:00 of 1:00");
    // Each process a little; together above the level.
    Sample([&] {
        world.load.processes[100].processorTime += 500'000;  // 1% of one processor over 5 s
        world.load.processes[101].processorTime += 500'000;
    });
    EXPECT_EQ(Status(), L"render.exe 2% 0 KB/s (below 2% and 16 KB/s) for 0:00 of 1:00");
    Sample([&] { world.load.processes[101].ioBytes += 5 * 20 * 1024; });
    EXPECT_EQ(Status(), L"render.exe 0% 20 KB/s (below 2% and 16 KB/s) for 0:00 of 1:00");
    for (int i = 0; i < 6; ++i)
        Sample([] {});
    world.programs.EndProcess(100);
    Loop();
    world.programs.EndProcess(101);
    Loop();
    EXPECT_TRUE(Requests().empty());  // the end is quiet, not the event itself
    for (int i = 0; i < 5; ++i)
        Sample([] {});
    EXPECT_EQ(Status(), L"render.exe 0% 0 KB/s (below 2% and 16 KB/s) for 0:55 of 1:00");
    Sample([] {});
    EXPECT_EQ(Requests().size(), 1u);

    world.programs.StartProcess(102, kRender);  // its use cannot be asked
    world.dialogs.boxes.clear();
    ChooseMode(morvane::ScheduleMode::Event);
    Choose(L"CBEvent", 5);
    Open(L"CBProgram");
    Choose(L"CBProgram", 0);
    Click(L"BStart");
    ASSERT_EQ(world.dialogs.boxes.size(), 1u);
    EXPECT_EQ(world.dialogs.boxes[0].text,
              L"render.exe cannot be watched: it runs as another user or with higher rights.");
    EXPECT_FALSE(Armed());
}

// Windows pushes the battery's charge and the power source: nothing is looked
// at in between, and a computer without a battery is told so.
TEST_F(EventTaskTest, BatteryEventsFollowWhatWindowsPushesAndNeedABattery)
{
    ChooseMode(morvane::ScheduleMode::Event);
    Choose(L"CBEvent", 6);
    EXPECT_FALSE(::IsWindowEnabled(Get<ui::ComboBox>(L"CBBatteryPercent").Handle()));
    EXPECT_TRUE(::IsWindowVisible(Get<ui::Label>(L"LEventNote").Handle()) ||
                (::GetWindowLongW(Get<ui::Label>(L"LEventNote").Handle(), GWL_STYLE) & WS_VISIBLE));
    EXPECT_EQ(Get<ui::Label>(L"LEventNote").Caption(), L"This computer has no battery.");
    Click(L"BStart");
    ASSERT_EQ(world.dialogs.boxes.size(), 1u);
    EXPECT_EQ(world.dialogs.boxes[0].text, L"This computer has no battery.");
    EXPECT_FALSE(Armed());

    world.battery.present = true;
    Choose(L"CBEvent", 7);
    Choose(L"CBEvent", 6);
    EXPECT_TRUE(::IsWindowEnabled(Get<ui::ComboBox>(L"CBBatteryPercent").Handle()));
    EXPECT_FALSE(::GetWindowLongW(Get<ui::Label>(L"LEventNote").Handle(), GWL_STYLE) & WS_VISIBLE);
    SetField(L"CBBatteryPercent", L"20");
    Click(L"BStart");
    ASSERT_TRUE(Armed());
    EXPECT_EQ(world.battery.subscriptions, 2);
    Tick();
    EXPECT_FALSE(TimerOn());
    EXPECT_EQ(Status(), L"Battery (below 20%)");
    PowerSetting(GUID_ACDC_POWER_SOURCE, 0);
    PowerSetting(GUID_BATTERY_PERCENTAGE_REMAINING, 12);  // low, but charging
    EXPECT_EQ(Status(), L"Battery 12% on mains power (below 20% on battery)");
    PowerSetting(GUID_BATTERY_PERCENTAGE_REMAINING, 25);
    PowerSetting(GUID_ACDC_POWER_SOURCE, 1);
    EXPECT_EQ(Status(), L"Battery 25% (below 20%)");
    EXPECT_TRUE(Requests().empty());
    PowerSetting(GUID_BATTERY_PERCENTAGE_REMAINING, 19);
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_EQ(world.battery.subscriptions, 0);

    // Mains power gone for the count: its coming back starts the count again.
    world.power.calls.clear();
    Choose(L"CBEvent", 7);
    SetField(L"CBEventCount", L"1");
    Click(L"BStart");
    ASSERT_TRUE(Armed());
    PowerSetting(GUID_ACDC_POWER_SOURCE, 0);
    EXPECT_EQ(Status(), L"On mains power (on battery for 1:00)");
    EXPECT_FALSE(TimerOn());
    PowerSetting(GUID_ACDC_POWER_SOURCE, 2);  // a UPS
    world.time.AdvanceTicks(40000);
    Tick();
    EXPECT_EQ(Status(), L"On battery for 0:40 of 1:00");
    PowerSetting(GUID_ACDC_POWER_SOURCE, 0);
    PowerSetting(GUID_ACDC_POWER_SOURCE, 1);
    world.time.AdvanceTicks(59000);
    Tick();
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Get<ui::Timer>(L"TimerTime").Interval(), 1001u);
    world.time.AdvanceTicks(1000);
    Tick();
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_EQ(world.battery.subscriptions, 0);
}

TEST_F(EventTaskTest, ProgramExitWaitsForEveryProcessOfTheProgramANewOneIncluded)
{
    world.programs.programWindows = {{100, kEncoder, L"Encoding"}};
    world.programs.StartProcess(100, kEncoder);
    world.programs.StartProcess(104, L"c:\\tools\\Encoder.exe");
    world.programs.StartProcess(108, kEncoder, 2);  // another user's session: not waited for
    world.programs.StartProcess(200, L"C:\\Windows\\notepad.exe");
    ArmProgram(0);
    ASSERT_TRUE(Armed());
    Tick();
    EXPECT_EQ(Status(), L"Waiting for encoder.exe to exit");
    EXPECT_FALSE(TimerOn());  // no polling: the loop waits on the processes

    world.programs.EndProcess(100);
    Loop();
    world.programs.StartProcess(112, kEncoder);
    world.programs.EndProcess(104);
    Loop();
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(Armed());
    world.programs.EndProcess(112);
    Loop();
    EXPECT_EQ(Requests().size(), 1u);
}

// A process of the program that cannot be opened is looked for again each
// second; the ones waited on already are not opened again meanwhile.
TEST_F(EventTaskTest, WhileAProcessIsLookedForAgainNoneIsOpenedTwice)
{
    world.programs.programWindows = {{100, kEncoder, L"Encoding"}};
    world.programs.StartProcess(100, kEncoder);
    ArmProgram(0);
    world.programs.StartProcess(101, kEncoder);
    world.programs.openErrors[101] = ERROR_ACCESS_DENIED;
    world.programs.StartProcess(102, kEncoder);
    world.programs.EndProcess(100);
    Loop();
    for (int i = 0; i < 5; ++i) {
        world.time.AdvanceSeconds(1);
        Tick();
    }
    EXPECT_EQ(world.programs.opens[102], 1);
    world.programs.EndProcess(102);
    Loop();
    EXPECT_TRUE(Requests().empty()) << "101 may still run";
    world.programs.openErrors.erase(101);
    world.programs.EndProcess(101);
    world.time.AdvanceSeconds(1);
    Tick();
    EXPECT_EQ(Requests().size(), 1u);
}

// A drop-down list holds its pick as a place, also before its window is made:
// two items of one text are two different picks.
TEST_F(EventTaskTest, AListHoldsItsPickAsAPlaceBeforeAndAfterItsWindowIsMade)
{
    auto& list = Get<ui::ComboBox>(L"CBProgram");
    ASSERT_EQ(list.Handle(), nullptr);
    list.SetItems({L"encoder.exe", L"encoder.exe"});
    list.SetItemIndex(1);
    EXPECT_EQ(list.ItemIndex(), 1);
    ChooseMode(morvane::ScheduleMode::Event);
    Choose(L"CBEvent", 2);
    ASSERT_NE(list.Handle(), nullptr);
    EXPECT_EQ(list.ItemIndex(), 1);
}

// Two programs of one file name and title in different folders show as two
// rows alike: a pick from the keyboard is the program of that very row.
TEST_F(EventTaskTest, APickIsTheProgramOfItsRowAmongRowsAlike)
{
    world.programs.programWindows = {{100, L"C:\\A\\encoder.exe", L"Encoding"},
                                     {200, L"C:\\B\\encoder.exe", L"Encoding"}};
    world.programs.StartProcess(200, L"C:\\B\\encoder.exe");
    ::ShowWindow(form->Handle(), SW_SHOW);
    ChooseMode(morvane::ScheduleMode::Event);
    Choose(L"CBEvent", 2);
    Open(L"CBProgram");
    auto& list = Get<ui::ComboBox>(L"CBProgram");
    ASSERT_EQ(list.ItemCount(), 2);
    ASSERT_EQ(list.Item(0), list.Item(1));
    list.SetFocus();
    for (int i = 0; i < 2; ++i) {
        ::SendMessageW(list.Handle(), WM_KEYDOWN, VK_DOWN, 0);
        ::SendMessageW(list.Handle(), WM_KEYUP, VK_DOWN, 0);
    }
    Pump();
    EXPECT_EQ(list.ItemIndex(), 1);
    Click(L"BStart");
    Tick();
    EXPECT_TRUE(world.dialogs.boxes.empty()) << "the program in A does not run";
    EXPECT_EQ(Status(), L"Waiting for encoder.exe to exit");
    form->SaveSettings();
    EXPECT_NE(ReadBytes(SettingsPath()).find("EventProgram=C:\\B\\encoder.exe"), std::string::npos);
}

TEST_F(EventTaskTest, AProgramNotRunningOrNotToBeWatchedIsNamedAndNothingIsArmed)
{
    world.programs.programWindows = {{100, kEncoder, L"Encoding"}};
    struct Case {
        const char* name;
        std::function<void(FakeWorld&)> setUp;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"gone before Start", [](FakeWorld&) {}, L"encoder.exe is not running: there is nothing to wait for."},
        {"elevated",
         [](FakeWorld& w) {
             w.programs.StartProcess(100, kEncoder);
             w.programs.openErrors[100] = ERROR_ACCESS_DENIED;
         },
         L"encoder.exe cannot be watched: it runs as another user or with higher rights."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.programs.processes.clear();
        world.programs.openErrors.clear();
        world.dialogs.boxes.clear();
        c.setUp(world);
        ArmProgram(0);
        ASSERT_EQ(world.dialogs.boxes.size(), 1u);
        EXPECT_EQ(world.dialogs.boxes[0].text, c.message);
        EXPECT_FALSE(Armed());
        EXPECT_FALSE(TimerOn());
        EXPECT_EQ(Status(), L"Ready");
    }
}

TEST_F(EventTaskTest, WithTheWarningAProgramExitFiresAMinuteAfterTheExit)
{
    world.clock.now = At(2026, 12, 15, 10, 0, 0);
    Pick(L"NWarn");
    world.programs.programWindows = {{100, kEncoder, L"Encoding"}};
    world.programs.StartProcess(100, kEncoder);
    ArmProgram(0);
    world.time.AdvanceSeconds(3600);
    world.programs.EndProcess(100);
    Loop();
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Status().rfind(L"Only: ", 0), 0u) << Status();  // counting down to the operation
    const auto warning = [this] {
        for (ui::Form* open : world.App().Forms())
            if (auto* shown = dynamic_cast<WarningWindow*>(open); shown && shown->IsShowing())
                return true;
        return false;
    };
    EXPECT_TRUE(warning());
    world.time.AdvanceSeconds(59);
    Tick();
    EXPECT_TRUE(Requests().empty());
    world.time.AdvanceSeconds(1);
    Tick();
    EXPECT_EQ(Requests().size(), 1u);
}

// A computer whose power plan sleeps sooner than the event comes would never
// see it: the system, not the display, is held up from the arming to the
// operation, warning included, and let go before the operation is asked for.
TEST_F(EventTaskTest, TheComputerIsHeldUpWhileAnEventWaitsAndLetGoBeforeItsOperation)
{
    const auto held = [this] { return world.requests.held.value_or(L"none"); };
    ChooseMode(morvane::ScheduleMode::Countdown);
    SetField(L"CBCount", L"5");
    Click(L"BStart");
    EXPECT_EQ(held(), L"none") << "a countdown goes through a sleep with the wake, not a hold";

    Arm(0, L"30");
    EXPECT_EQ(held(), L"Morvane: waiting for 30 minutes without input");
    Notify(L"CBEventCount", CBN_EDITCHANGE, [](ui::ComboBox& box) { box.SetText(L"45"); });
    EXPECT_EQ(held(), L"Morvane: waiting for 45 minutes without input");
    Click(L"BStop");
    EXPECT_EQ(held(), L"none");
    // A countdown started in the event's place lets the system go too.
    Arm(0, L"30");
    ChooseMode(morvane::ScheduleMode::Countdown);
    Click(L"BStart");
    EXPECT_EQ(held(), L"none");
    Click(L"BStop");

    Pick(L"NWarn");
    world.programs.programWindows = {{100, kEncoder, L"Encoding"}};
    world.programs.StartProcess(100, kEncoder);
    ArmProgram(0);
    EXPECT_EQ(held(), L"Morvane: waiting for encoder.exe to exit");
    world.programs.EndProcess(100);
    Loop();
    EXPECT_EQ(held(), L"Morvane: waiting for encoder.exe to exit") << "the warning's minute";
    world.power.calls.clear();
    world.time.AdvanceSeconds(60);
    Tick();
    EXPECT_EQ(held(), L"none");
    const auto& calls = world.power.calls;
    const auto released = std::find(calls.begin(), calls.end(), L"ReleaseSystem");
    EXPECT_LT(released, std::find_if(calls.begin(), calls.end(),
                                     [](const std::wstring& call) { return call.rfind(L"ExitWindowsEx", 0) == 0; }));
    EXPECT_EQ(Requests().size(), 1u);

    // At exit, too.
    Pick(L"NWarn");
    Arm(1);
    EXPECT_EQ(held(), L"Morvane: waiting for 2 minutes of a quiet network");
    form.reset();
    EXPECT_EQ(held(), L"none");
}

TEST_F(EventTaskTest, TheEventIsStoredOnlyWhileItsModeIsSelectedAndReadBack)
{
    world.programs.programWindows = {{100, kEncoder, L"Encoding"}};
    ChooseMode(morvane::ScheduleMode::Event);
    Choose(L"CBEvent", 2);
    Open(L"CBProgram");
    Choose(L"CBProgram", 0);
    form->Choices().quietBytesPerSecond = 64 * 1024;
    form->SaveSettings();
    const std::string bytes = ReadBytes(SettingsPath());
    EXPECT_NE(bytes.find("Timing=0\r\nTimeCount=0\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Event=1\r\nEventKind=2\r\nEventCount=10\r\nEventUnit=0\r\n"
                         "EventProgram=C:\\Tools\\encoder.exe\r\nQuietRate=64\r\n"),
              std::string::npos)
        << bytes;

    world.programs.programWindows.clear();
    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    form->LoadSettings();
    EXPECT_TRUE(Selected(L"Revent"));
    EXPECT_EQ(Get<ui::ComboBox>(L"CBEvent").ItemIndex(), 2);
    EXPECT_EQ(Get<ui::ComboBox>(L"CBProgram").Text(), L"encoder.exe");
    EXPECT_EQ(form->Choices().quietBytesPerSecond, 64 * 1024);

    // Back to a clock mode: Event goes, the event's keys stay for next time.
    ChooseMode(morvane::ScheduleMode::Countdown);
    form->Choices().quietBytesPerSecond = morvane::kDefaultQuietBytesPerSecond;
    form->SaveSettings();
    const std::string after = ReadBytes(SettingsPath());
    EXPECT_EQ(after.find("Event="), std::string::npos) << after;
    EXPECT_EQ(after.find("QuietRate"), std::string::npos) << after;
    EXPECT_NE(after.find("EventProgram=C:\\Tools\\encoder.exe"), std::string::npos) << after;
}

// A level is stored while its event is picked, and only then.
TEST_F(EventTaskTest, ALevelIsStoredWhileItsEventIsPicked)
{
    ChooseMode(morvane::ScheduleMode::Event);
    Choose(L"CBEvent", 3);
    SetField(L"CBEventPercent", L"35");
    form->Choices().diskBytesPerSecond = 4096 * 1024;
    form->SaveSettings();
    const std::string bytes = ReadBytes(SettingsPath());
    EXPECT_NE(bytes.find("EventKind=3\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("EventBelow=35\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("DiskRate=4096\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("EventBattery"), std::string::npos) << bytes;

    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    form->LoadSettings();
    EXPECT_EQ(Get<ui::ComboBox>(L"CBEvent").ItemIndex(), 3);
    EXPECT_EQ(Get<ui::ComboBox>(L"CBEventPercent").Text(), L"35");
    EXPECT_EQ(form->Choices().diskBytesPerSecond, 4096 * 1024);
    Choose(L"CBEvent", 6);
    SetField(L"CBBatteryPercent", L"8");
    form->Choices().diskBytesPerSecond = morvane::kDefaultDiskBytesPerSecond;
    form->SaveSettings();
    const std::string after = ReadBytes(SettingsPath());
    EXPECT_NE(after.find("EventBattery=8\r\n"), std::string::npos) << after;
    EXPECT_EQ(after.find("EventBelow"), std::string::npos) << after;
    EXPECT_EQ(after.find("DiskRate"), std::string::npos) << after;
}

TEST_F(EventTaskTest, BadEventValuesReadAsDefaults)
{
    std::filesystem::create_directories(world.shell.root + L"\\AppData\\morvane");
    WriteBytes(SettingsPath(), "[set]\r\nEvent=1\r\nEventKind=8\r\nEventCount=ten\r\nEventUnit=-3\r\nQuietRate=-5\r\n"
                               "EventBelow=100\r\nEventBattery=x\r\nDiskRate=0\r\n");
    form->LoadSettings();
    EXPECT_TRUE(Selected(L"Revent"));
    EXPECT_EQ(Get<ui::ComboBox>(L"CBEvent").ItemIndex(), 0);
    EXPECT_EQ(Get<ui::ComboBox>(L"CBEventCount").Text(), L"10");
    EXPECT_EQ(Get<ui::ComboBox>(L"CBEventUnit").ItemIndex(), 0);
    EXPECT_EQ(Get<ui::ComboBox>(L"CBEventPercent").Text(), L"10");
    EXPECT_EQ(Get<ui::ComboBox>(L"CBBatteryPercent").Text(), L"20");
    EXPECT_EQ(form->Choices().quietBytesPerSecond, morvane::kDefaultQuietBytesPerSecond);
    EXPECT_EQ(form->Choices().diskBytesPerSecond, morvane::kDefaultDiskBytesPerSecond);
}

namespace {

class IdleUseTest : public EventTaskTest {
protected:
    ui::CheckBox& Box(const wchar_t* name) const { return Get<ui::CheckBox>(name); }
    bool Shows(const wchar_t* name) const { return Box(name).Handle() && ::IsWindowVisible(Box(name).Handle()) != 0; }
    // The keyboard or the mouse, heard as raw input by the window.
    void RawInput() { ::SendMessageW(form->Handle(), WM_INPUT, RIM_INPUTSINK, 0); }
    void ClickBox(const wchar_t* name) { ::SendMessageW(Box(name).Handle(), BM_CLICK, 0, 0); }
    TaskChoices& Choices() { return form->Choices(); }
};

}  // namespace

// The choices of what counts as use show beside No Input only, made at their
// first showing; a click reports to the choice, which alone marks the box.
TEST_F(IdleUseTest, TheUseChoicesShowBesideNoInputAndMarkWhatTheChoiceHolds)
{
    ::ShowWindow(form->Handle(), SW_SHOW);
    for (const wchar_t* name : {L"CBFilmIsUse", L"CBOnlyKeyboardMouse"})
        EXPECT_EQ(Box(name).Handle(), nullptr) << std::wstring(name);
    Choices().onlyKeyboardMouse.SetOn(true);  // as a stored setting sets it, before the window
    ChooseMode(morvane::ScheduleMode::Event);
    EXPECT_TRUE(Shows(L"CBFilmIsUse"));
    EXPECT_TRUE(Shows(L"CBOnlyKeyboardMouse"));
    EXPECT_TRUE(Box(L"CBFilmIsUse").IsChecked());
    EXPECT_TRUE(Box(L"CBOnlyKeyboardMouse").IsChecked());

    ClickBox(L"CBFilmIsUse");
    EXPECT_FALSE(Choices().filmIsUse.IsOn());
    EXPECT_FALSE(Box(L"CBFilmIsUse").IsChecked());
    ClickBox(L"CBFilmIsUse");
    EXPECT_TRUE(Choices().filmIsUse.IsOn());
    EXPECT_TRUE(Box(L"CBFilmIsUse").IsChecked());
    Choices().onlyKeyboardMouse.SetOn(false);
    EXPECT_FALSE(Box(L"CBOnlyKeyboardMouse").IsChecked());

    for (const int kind : {1, 2}) {
        Choose(L"CBEvent", kind);
        EXPECT_FALSE(Shows(L"CBFilmIsUse")) << kind;
        EXPECT_FALSE(Shows(L"CBOnlyKeyboardMouse")) << kind;
    }
    Choose(L"CBEvent", 0);
    EXPECT_TRUE(Shows(L"CBOnlyKeyboardMouse"));
    ChooseMode(morvane::ScheduleMode::Countdown);
    EXPECT_FALSE(Shows(L"CBFilmIsUse"));
    EXPECT_FALSE(Shows(L"CBOnlyKeyboardMouse"));
}

TEST_F(IdleUseTest, AFilmHoldsTheTaskBackOnlyWhileItCountsAsUse)
{
    for (const bool filmIsUse : {true, false}) {
        SCOPED_TRACE(filmIsUse);
        world.power.calls.clear();
        Choices().filmIsUse.SetOn(filmIsUse);
        Arm(0);
        world.input.displayHeld = true;
        world.time.AdvanceTicks(120000);
        Tick();
        EXPECT_EQ(Requests().size(), filmIsUse ? 0u : 1u);
        world.input.displayHeld = false;
        Click(L"BStop");
    }
}

// Raw input is listened for only while a No Input task that counts the
// keyboard and mouse alone is armed, its warning included; only it then
// restarts the count.
TEST_F(IdleUseTest, OnlyTheKeyboardAndMouseAreHeardAndOnlyWhileSuchATaskIsArmed)
{
    Arm(0);  // every device's input counts: nothing listened for
    Click(L"BStop");
    EXPECT_EQ(world.input.listens, 0);

    Choices().onlyKeyboardMouse.SetOn(true);
    EXPECT_EQ(world.input.listens, 0) << "no task armed";
    Arm(0);
    EXPECT_EQ(world.input.listener, form->Handle());
    world.time.AdvanceTicks(60000);
    RawInput();
    world.time.AdvanceTicks(60000);
    world.input.InputNow();  // a pen tool's driver moves the system's tick
    Tick();
    EXPECT_EQ(Status(), L"No input: 1 minute - 0 second left");
    world.time.AdvanceTicks(60000);
    Tick();
    EXPECT_EQ(Requests().size(), 1u) << "the pen's input does not count";
    EXPECT_EQ(world.input.listener, nullptr) << "let go as the task fired";

    // Another event, a stop and the choice switched off let it go too.
    Arm(0);
    EXPECT_NE(world.input.listener, nullptr);
    Arm(1);
    EXPECT_EQ(world.input.listener, nullptr);
    Arm(0);
    Click(L"BStop");
    EXPECT_EQ(world.input.listener, nullptr);
    Arm(0);
    Choices().onlyKeyboardMouse.SetOn(false);
    EXPECT_EQ(world.input.listener, nullptr);
    EXPECT_TRUE(Armed()) << "armed afresh with every device's input";
    EXPECT_EQ(world.input.listens, world.input.stops);

    // The system refused: every device's input counts rather than none.
    Click(L"BStop");
    Choices().onlyKeyboardMouse.SetOn(true);
    world.input.refuseListening = true;
    Arm(0);
    world.time.AdvanceTicks(90000);
    world.input.InputNow();
    world.time.AdvanceTicks(30000);
    Tick();
    EXPECT_EQ(Status(), L"No input: 1 minute - 30 second left");
}

// Over the warning's minute a No Input task hears the user come back: the
// warning goes and the task is armed again from zero, as at a Start.
TEST_F(IdleUseTest, InputOverTheWarningCancelsItAndTheCountStartsAgain)
{
    world.clock.now = At(2026, 12, 15, 10, 0, 0);
    Pick(L"NWarn");
    Choices().onlyKeyboardMouse.SetOn(true);
    Arm(0);
    world.time.AdvanceSeconds(120);
    Tick();
    WarningWindow* warning = FindWarning();
    ASSERT_NE(warning, nullptr);
    ASSERT_TRUE(warning->IsShowing());
    EXPECT_EQ(warning->Get<ui::Label>(L"LWarn").Caption(), L"Shutdown in 60 seconds");
    EXPECT_EQ(warning->Get<ui::Label>(L"LWarnMore").Caption(), L"Any input cancels it.");
    EXPECT_EQ(world.input.listener, form->Handle()) << "still listening over the warning";
    world.time.AdvanceSeconds(20);
    Tick();
    EXPECT_TRUE(warning->IsShowing());

    world.power.calls.clear();
    world.time.AdvanceSeconds(10);
    RawInput();
    Tick();
    EXPECT_FALSE(warning->IsShowing());
    EXPECT_TRUE(Armed());
    EXPECT_EQ(Status(), L"No input: 2 minute - 0 second left");
    EXPECT_EQ(Get<ui::TrayIcon>(L"TrayIcon1").Hint(), L"Morvane(Start)");
    EXPECT_EQ(world.requests.held.value_or(L"none"), L"Morvane: waiting for 2 minutes without input");
    EXPECT_TRUE(world.power.calls.empty()) << "neither a request nor a keep-awake";
    EXPECT_EQ(world.input.listener, form->Handle());

    // From zero: the warning comes again two minutes on, and without input the task fires.
    world.time.AdvanceSeconds(119);
    Tick();
    EXPECT_FALSE(warning->IsShowing());
    world.time.AdvanceSeconds(1);
    Tick();
    EXPECT_TRUE(warning->IsShowing());
    world.time.AdvanceSeconds(60);
    Tick();
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_EQ(world.input.listener, nullptr);
}

// An answer to the warning is the user's word: after Postpone, input no
// longer brings the count back, and a program's exit has no such line.
TEST_F(IdleUseTest, AfterPostponeInputNoLongerCancelsAndOtherEventsSayNothingOfIt)
{
    world.clock.now = At(2026, 12, 15, 10, 0, 0);
    Pick(L"NWarn");
    Arm(0);
    world.time.AdvanceSeconds(120);
    Tick();
    PressOnWarning(L"BPostpone");
    world.time.AdvanceSeconds(5);
    world.input.InputNow();
    Tick();
    EXPECT_EQ(Status().rfind(L"Only: ", 0), 0u) << Status();
    EXPECT_FALSE(FindWarning()->IsShowing());
    Click(L"BStop");

    world.programs.programWindows = {{100, kEncoder, L"Encoding"}};
    world.programs.StartProcess(100, kEncoder);
    ArmProgram(0);
    world.programs.EndProcess(100);
    Loop();
    ASSERT_TRUE(FindWarning()->IsShowing());
    EXPECT_EQ(FindWarning()->Get<ui::Label>(L"LWarnMore").Caption(), L"");
    world.input.InputNow();
    world.time.AdvanceSeconds(1);
    Tick();
    EXPECT_TRUE(FindWarning()->IsShowing());
}

TEST_F(IdleUseTest, TheUseChoicesAreStoredOnlyAwayFromTheirDefaults)
{
    std::filesystem::create_directories(world.shell.root + L"\\AppData\\morvane");
    form->SaveSettings();
    std::string fresh = ReadBytes(SettingsPath());
    ASSERT_EQ(fresh.rfind("[set]\r\n", 0), 0u) << fresh;
    EXPECT_EQ(fresh.find("FilmIsUse"), std::string::npos) << fresh;
    EXPECT_EQ(fresh.find("OnlyKeyboardMouse"), std::string::npos) << fresh;
    fresh.insert(7, "Kept=as it was\r\n");  // a key of another program's
    WriteBytes(SettingsPath(), fresh);
    form->LoadSettings();
    form->SaveSettings();
    EXPECT_EQ(ReadBytes(SettingsPath()), fresh);

    Choices().filmIsUse.SetOn(false);
    Choices().onlyKeyboardMouse.SetOn(true);
    form->SaveSettings();
    const std::string bytes = ReadBytes(SettingsPath());
    EXPECT_NE(bytes.find("FilmIsUse=0\r\nOnlyKeyboardMouse=1\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Kept=as it was\r\n"), std::string::npos) << bytes;

    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    form->LoadSettings();
    EXPECT_FALSE(Choices().filmIsUse.IsOn());
    EXPECT_TRUE(Choices().onlyKeyboardMouse.IsOn());
    Choices().filmIsUse.SetOn(true);
    Choices().onlyKeyboardMouse.SetOn(false);
    form->SaveSettings();
    EXPECT_EQ(ReadBytes(SettingsPath()), fresh);

    WriteBytes(SettingsPath(), "[set]\r\nFilmIsUse=no\r\nOnlyKeyboardMouse=\r\n");
    form->LoadSettings();
    EXPECT_TRUE(Choices().filmIsUse.IsOn());
    EXPECT_FALSE(Choices().onlyKeyboardMouse.IsOn());
}
