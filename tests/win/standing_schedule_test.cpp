// The standing schedule at work in the real window: entries firing in their
// second and coming round, two due in one second giving one operation, Skip
// Next, a sleep across an occurrence, the warning naming the entry, the tray's
// tip, set.ini's lines (a bad one kept) and the command line's /add and /skip.
// Where an occurrence lies is the rules' own table (tests/native).

#include <filesystem>

#include "app/schedule_window.h"
#include "file_helpers.h"
#include "schedule/command_line.h"
#include "window_fixture.h"

using morvane::CivilDate;
using morvane::PowerOperation;
using morvane::ScheduleEntry;

namespace {

class StandingScheduleTest : public MainWindowTest {
public:
    std::wstring SettingsPath() const { return world.shell.root + L"\\AppData\\morvane\\set.ini"; }
    void Store(const std::string& text)
    {
        std::filesystem::create_directories(world.shell.root + L"\\AppData\\morvane");
        WriteBytes(SettingsPath(), text);
    }
    ScheduleRunner& Book() { return form->StandingSchedule(); }
    static ScheduleEntry Entry(morvane::DaySet days, int hour, int minute, PowerOperation operation, bool wake = false)
    {
        ScheduleEntry entry;
        entry.days = days;
        entry.time = {hour, minute};
        entry.operation = operation;
        entry.wake = wake;
        return entry;
    }
    // One beat of the schedule's timer, as the system delivers it.
    void Beat() { ::SendMessageW(form->Handle(), WM_TIMER, Get<ui::Timer>(L"TimerSchedule").Id(), 0); }
    std::vector<std::wstring> Requests() const { return world.power.Requests(); }
    morvane::DateTime Next(std::size_t row) const
    {
        return form->StandingSchedule().Rows().at(row).next.value().moment;
    }
    void Broadcast(WPARAM event) { ::SendMessageW(form->Handle(), WM_POWERBROADCAST, event, 0); }
    void HandOver(std::vector<std::wstring> arguments)
    {
        const auto parsed = morvane::ParseCommandLine(arguments);
        ASSERT_TRUE(parsed.error.empty()) << std::string(parsed.error.begin(), parsed.error.end());
        form->CarryOut(parsed.command);
    }
};

}  // namespace

// 2026-12-15 is a Tuesday.
TEST_F(StandingScheduleTest, EachEntryFiresInItsSecondAndComesRoundOnItsDays)
{
    world.clock.now = At(2026, 12, 15, 21, 0, 0);
    form->Choices().autoRun.SetOn(true);
    Book().Add(Entry(morvane::DayBit(5), 22, 5, PowerOperation::CloseMonitor));  // Fridays
    Book().Add(Entry(morvane::kMondayToFriday, 21, 30, PowerOperation::Lock));
    EXPECT_EQ(Next(0), At(2026, 12, 18, 22, 5, 0));
    EXPECT_EQ(Next(1), At(2026, 12, 15, 21, 30, 0));
    EXPECT_EQ(Get<ui::Timer>(L"TimerSchedule").Interval(), 30u * 60000 + 1) << "no look before the lock's second";

    // A beat a moment early fires nothing; one in the second does, once.
    world.clock.now = At(2026, 12, 15, 21, 29, 59, 990);
    Beat();
    EXPECT_TRUE(Requests().empty());
    world.clock.now = At(2026, 12, 15, 21, 30, 0, 20);
    Beat();
    EXPECT_EQ(Requests(), std::vector<std::wstring>{L"LockWorkStation"});
    EXPECT_EQ(Next(1), At(2026, 12, 16, 21, 30, 0));
    EXPECT_EQ(Next(0), At(2026, 12, 18, 22, 5, 0)) << "the other entry stays";
    Beat();
    EXPECT_EQ(Requests().size(), 1u);

    // Held up past the lock's days, the loop still meets Friday's second:
    // the lock comes round unfired, Friday's fires at the quick beat after.
    world.clock.now = At(2026, 12, 18, 22, 5, 0, 10);
    Beat();
    Beat();
    EXPECT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Next(0), At(2026, 12, 25, 22, 5, 0));
    EXPECT_EQ(Next(1), At(2026, 12, 21, 21, 30, 0)) << "the lock's week days went by unfired and came round";
}

// The stronger operation is carried out once, whichever beat comes first;
// the other counts as done and comes round (or, a one-off task, ends).
TEST_F(StandingScheduleTest, TwoDueInOneSecondGiveTheStrongerOnce)
{
    const struct {
        const char* name;
        bool mainTask;
        bool mainBeatFirst;
        std::vector<std::wstring> request;
    } cases[] = {
        {"two entries: lock, then sleep", false, false, {L"SetSuspendState 0"}},
        {"an entry and the task, the entry's beat first", true, false, {L"SetSuspendState 0"}},
        {"an entry and the task, the task's beat first", true, true, {L"SetSuspendState 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SettingsPath());
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
        world.power.calls.clear();
        world.clock.now = At(2026, 12, 15, 21, 0, 0);
        form->Choices().autoRun.SetOn(true);
        if (!c.mainTask)
            Book().Add(Entry(morvane::kEveryDay, 22, 5, PowerOperation::Lock));
        Book().Add(Entry(morvane::kEveryDay, 22, 5, PowerOperation::Sleep));
        if (c.mainTask) {
            ChooseOperation(PowerOperation::Lock);
            Get<ui::DatePicker>(L"DateTimePicker1").SetDate({2026, 12, 15});
            SetField(L"CBHour", L"22");
            SetField(L"CBMinute", L"5");
            Click(L"BStart");
        }
        world.clock.now = At(2026, 12, 15, 22, 5, 0, 30);
        if (c.mainBeatFirst)
            Tick();
        Beat();
        Tick();
        Beat();
        EXPECT_EQ(Requests().size(), 1u);
        ASSERT_FALSE(Requests().empty());
        EXPECT_EQ(Requests()[0].rfind(c.request[0].substr(0, 15), 0), 0u)
            << std::string(Requests()[0].begin(), Requests()[0].end());
        for (const auto& row : Book().Rows())
            EXPECT_EQ(row.next.value().moment, At(2026, 12, 16, 22, 5, 0));
        if (c.mainTask) {
            EXPECT_FALSE(form->Schedule().IsRunning()) << "the task counts as done";
        }
    }
}

TEST_F(StandingScheduleTest, SkipNextSetsAsideOneOccurrenceAndIsUndone)
{
    world.clock.now = At(2026, 12, 15, 21, 0, 0);
    form->Choices().autoRun.SetOn(true);
    Book().Add(Entry(morvane::kEveryDay, 22, 5, PowerOperation::CloseMonitor));
    Book().Skip(0, true);
    EXPECT_EQ(Book().Rows()[0].entry.skipped, (CivilDate{2026, 12, 15}));
    EXPECT_EQ(Next(0), At(2026, 12, 16, 22, 5, 0));
    Book().Skip(0, false);
    EXPECT_EQ(Next(0), At(2026, 12, 15, 22, 5, 0));
    Book().Skip(0, true);

    world.clock.now = At(2026, 12, 15, 22, 5, 0, 10);
    Beat();
    EXPECT_TRUE(Requests().empty());
    // Once its day is over the skip is done with, and stored so.
    world.clock.now = At(2026, 12, 16, 22, 5, 0, 10);
    Beat();
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_FALSE(Book().Rows()[0].entry.skipped.has_value());
    EXPECT_EQ(Next(0), At(2026, 12, 17, 22, 5, 0));
}

// Asleep, only an entry that wakes the computer can fire before the user
// wakes it: the alarm is set for it, and the others slept through come round
// unfired.
TEST_F(StandingScheduleTest, ASleepAcrossOccurrencesWakesOnlyForAnEntryThatWakes)
{
    world.clock.now = At(2026, 12, 15, 21, 0, 0);
    form->Choices().autoRun.SetOn(true);
    Book().Add(Entry(morvane::kEveryDay, 22, 5, PowerOperation::Lock));
    Book().Add(Entry(morvane::kEveryDay, 23, 0, PowerOperation::CloseMonitor, true));
    world.power.timerResumes.clear();
    EXPECT_FALSE(Book().AlarmWakes());

    Broadcast(PBT_APMSUSPEND);
    EXPECT_TRUE(Book().AlarmWakes());
    ASSERT_FALSE(world.power.timerResumes.empty());
    EXPECT_TRUE(world.power.timerResumes.back());
    // Woken by the alarm a moment after 23:00.
    world.clock.now = At(2026, 12, 15, 23, 0, 0, 400);
    Broadcast(PBT_APMRESUMEAUTOMATIC);
    Beat();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].rfind(L"SendMessage", 0), 0u);
    EXPECT_EQ(Next(0), At(2026, 12, 16, 22, 5, 0));
    EXPECT_EQ(Next(1), At(2026, 12, 16, 23, 0, 0));
    EXPECT_FALSE(Book().AlarmWakes()) << "tomorrow's lock comes first, awake";
}

TEST_F(StandingScheduleTest, TheWarningNamesTheEntryAndPostponesThisOccurrenceOnly)
{
    world.clock.now = At(2026, 12, 15, 21, 0, 0);
    form->Choices().autoRun.SetOn(true);
    Pick(L"NWarn");
    Book().Add(Entry(morvane::kEveryDay, 22, 5, PowerOperation::CloseMonitor));
    world.clock.now = At(2026, 12, 15, 22, 4, 30);
    Beat();
    WarningWindow* warning = FindWarning();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->Get<ui::Label>(L"LWarn").Caption(), L"Close Monitor from the schedule at 22:05 in 30 seconds");
    PressOnWarning(L"BPostpone");
    EXPECT_EQ(Next(0), At(2026, 12, 15, 22, 15, 0));
    world.clock.now = At(2026, 12, 15, 22, 15, 0, 10);
    Beat();
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Next(0), At(2026, 12, 16, 22, 5, 0));
    EXPECT_EQ(Book().Rows()[0].entry.time, (morvane::TimeOfDay{22, 5}));
}

TEST_F(StandingScheduleTest, TheTrayTipTellsTheNextOccurrenceWhileNoTaskIsArmed)
{
    world.clock.now = At(2026, 12, 15, 21, 0, 0);
    form->Choices().autoRun.SetOn(true);
    auto& icon = Get<ui::TrayIcon>(L"TrayIcon1");
    Book().Add(Entry(morvane::kEveryDay, 22, 5, PowerOperation::CloseMonitor));
    EXPECT_EQ(icon.Hint().rfind(L"Morvane: Close Monitor at 22:05 on ", 0), 0u);
    StartSecondsCountdown(L"100");
    EXPECT_EQ(icon.Hint(), L"Morvane(Start)");
    Click(L"BStop");
    EXPECT_EQ(icon.Hint().rfind(L"Morvane: Close Monitor at 22:05 on ", 0), 0u);
    Book().Remove(0);
    EXPECT_EQ(icon.Hint(), L"Morvane(Stop)");
}

// The lines are Morvane's own, readable by hand; one that cannot be read
// stays as it was under its key, skipped and named once; a file that never had
// an entry keeps its bytes.
TEST_F(StandingScheduleTest, SetIniKeepsOneLineAnEntryAndABadLineAsItIs)
{
    const std::string fresh = "[set]\r\nHour=7\r\n";
    Store(fresh);
    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    form->SaveSettings();
    const std::string freshSaved = ReadBytes(SettingsPath());
    EXPECT_EQ(freshSaved.find("Schedule"), std::string::npos) << freshSaved;

    Store(freshSaved + "[Schedule]\r\n1=on mon-fri 23:00 shutdown wake\r\n2=on someday 25:00 nap\r\n"
                       "3=off daily 07:30 lock\r\n");
    world.dialogs.boxes.clear();
    world.clock.now = At(2026, 12, 15, 21, 0, 0);
    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    ASSERT_EQ(world.dialogs.boxes.size(), 1u);
    EXPECT_NE(world.dialogs.boxes[0].text.find(L"2=on someday 25:00 nap"), std::wstring::npos);
    const auto rows = Book().Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].entry.wake);
    EXPECT_EQ(rows[0].next.value().moment, At(2026, 12, 15, 23, 0, 0));
    EXPECT_FALSE(rows[1].entry.on);
    EXPECT_FALSE(rows[1].next.has_value());

    Book().Add(Entry(morvane::kSaturdayAndSunday, 9, 15, PowerOperation::Lock));
    Book().SwitchOn(1, true);
    form->SaveSettings();
    const std::string saved = ReadBytes(SettingsPath());
    EXPECT_NE(saved.find("[Schedule]\r\n1=on mon-fri 23:00 shutdown wake\r\n2=on someday 25:00 nap\r\n"
                         "3=on daily 07:30 lock\r\n4=on weekend 09:15 lock\r\n"),
              std::string::npos)
        << saved;
}

TEST_F(StandingScheduleTest, TheCommandLineAddsAnEntryAndSkipsTheNextOccurrence)
{
    world.clock.now = At(2026, 12, 15, 21, 0, 0);
    form->Choices().autoRun.SetOn(true);
    ChooseOperation(PowerOperation::Restart);
    world.dialogs.boxes.clear();
    HandOver({L"/skip"});
    ASSERT_EQ(world.dialogs.boxes.size(), 1u) << "nothing to skip";

    HandOver({L"/at", L"23:00", L"/on", L"mon,wed", L"/add"});
    HandOver({L"/at", L"22:30", L"/on", L"weekdays", L"/lock", L"/wake", L"/add"});
    const auto rows = Book().Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].entry.operation, PowerOperation::Restart) << "the one selected";
    EXPECT_EQ(rows[0].next.value().moment, At(2026, 12, 16, 23, 0, 0));
    EXPECT_TRUE(rows[1].entry.wake);
    EXPECT_FALSE(form->Schedule().IsRunning()) << "the main task is left alone";
    EXPECT_FALSE(form->Choices().wake.IsOn());

    HandOver({L"/skip"});
    EXPECT_EQ(Book().Rows()[1].entry.skipped, (CivilDate{2026, 12, 15}));
    EXPECT_EQ(Next(1), At(2026, 12, 16, 22, 30, 0));
    EXPECT_EQ(world.dialogs.boxes.size(), 1u);
}

namespace {

// What the Schedule window showed while it was open, read from inside its own
// loop; then it is closed as the user closes it.
struct SeenOpen {
    bool seen = false;
    std::wstring firstRowTime;
    int rows = 0;
};
SeenOpen* seenOpen = nullptr;
ui::Application* openedIn = nullptr;

void CALLBACK LookAndClose(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(nullptr, timer);
    for (ui::Form* open : openedIn->Forms())
        if (auto* window = dynamic_cast<ScheduleWindow*>(open); window && window->IsShowing()) {
            const auto& list = window->Get<ui::ListView>(L"LVEntries");
            seenOpen->seen = true;
            seenOpen->rows = list.RowCount();
            seenOpen->firstRowTime = list.Cell(0, 1);
            ::PostMessageW(window->Get<ui::Button>(L"BClose").Handle(), BM_CLICK, 0, 0);
        }
}

}  // namespace

// The window is not made at start; the Option menu's item opens it on the
// schedule's own entries.
TEST_F(StandingScheduleTest, TheScheduleItemOpensTheWindowOnTheEntriesAndStartUpMakesNone)
{
    const auto scheduleWindows = [this] {
        int count = 0;
        for (ui::Form* open : world.App().Forms())
            count += dynamic_cast<ScheduleWindow*>(open) ? 1 : 0;
        return count;
    };
    EXPECT_EQ(scheduleWindows(), 0);
    world.clock.now = At(2026, 12, 15, 21, 0, 0);
    form->Choices().autoRun.SetOn(true);
    Book().Add(Entry(morvane::kEveryDay, 22, 5, PowerOperation::CloseMonitor));
    SeenOpen seen;
    seenOpen = &seen;
    openedIn = &world.App();
    ::SetTimer(nullptr, 0, 10, LookAndClose);
    ::SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(Get<ui::MenuItem>(L"NNSchedule").CommandId(), 0), 0);
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.rows, 1);
    EXPECT_EQ(seen.firstRowTime, L"22:05");
    EXPECT_EQ(scheduleWindows(), 1);
}
