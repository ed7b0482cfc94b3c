// The settings on disk follow what was armed and chosen without waiting for
// the exit, which a forced shutdown or a power cut may never let come: soon
// after a change, once for the changes of a second, and before every power
// request.

#include <filesystem>
#include <functional>
#include <string>

#include "app/single_instance.h"
#include "file_helpers.h"
#include "window_fixture.h"

namespace {

using morvane::PowerOperation;

class SettingsSavedTest : public MainWindowTest {
public:
    std::wstring SettingsPath() const { return world.shell.root + L"\\AppData\\morvane\\set.ini"; }
    std::string Saved() const { return ReadBytes(SettingsPath()); }
    bool Holds(const std::string& lines) const { return Saved().find(lines) != std::string::npos; }
    ui::Timer& SaveTimer() const { return Get<ui::Timer>(L"TimerSave"); }
    // A timing task at hh:mm today, 2026-12-15 (a Tuesday).
    void ArmAt(int hour, int minute)
    {
        Get<ui::DatePicker>(L"DateTimePicker1").SetDate({2026, 12, 15});
        SetField(L"CBHour", std::to_wstring(hour));
        SetField(L"CBMinute", std::to_wstring(minute));
        Click(L"BStart");
    }
    // As a second start of the program hands its command line over.
    void HandOver(const std::vector<std::wstring>& arguments)
    {
        const std::wstring text = SingleInstance::HandOverText(arguments, ::GetTickCount64() + 10000);
        COPYDATASTRUCT data{SingleInstance::kHandOverTag, static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)),
                            const_cast<wchar_t*>(text.c_str())};
        ::SendMessageW(form->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }
};

}  // namespace

// Armed and never ended: a start after a forced shutdown, with no exit between,
// arms the routine again.
TEST_F(SettingsSavedTest, ARoutineStartedIsOnDiskWithinASecondWithNoExit)
{
    world.clock.now = At(2026, 12, 15, 21, 0, 0);
    Pick(L"NWeekdays");
    ArmAt(23, 0);
    EXPECT_FALSE(std::filesystem::exists(SettingsPath())) << "written at once, not a second on";
    ASSERT_TRUE(RunUntil([&] { return Holds("Routine=1"); }, 3000)) << Saved();
    EXPECT_TRUE(Holds("Hour=23\r\nMinute=0\r\n")) << Saved();
    EXPECT_TRUE(Holds("Repeat=2\r\n")) << Saved();

    MainWindow next(world.App(), world.Platform());
    EXPECT_TRUE(next.Schedule().IsRunning());
    EXPECT_EQ(next.Schedule().Target(), At(2026, 12, 15, 23, 0, 0));
}

// Whatever brings the request, the settings are on disk when it leaves: a
// change made a moment before is among them, and a routine fired is still one.
TEST_F(SettingsSavedTest, APowerRequestFindsTheSettingsWrittenBeforeIt)
{
    const struct {
        const char* name;
        std::function<void(SettingsSavedTest&)> request;
        const char* lines;
    } cases[] = {
        {"a routine at its second",
         [](SettingsSavedTest& t) {
             t.Pick(L"NEveryDay");
             t.ArmAt(22, 5);
             t.world.clock.now = At(2026, 12, 15, 22, 5, 0, 20);
             t.Tick();
         },
         "Hour=22\r\nMinute=5\r\n"},
        {"Do It Now",
         [](SettingsSavedTest& t) {
             t.Pick(L"NWarn");
             t.ChooseOperation(PowerOperation::LogOff);
             t.ArmAt(22, 5);
             t.world.clock.now = At(2026, 12, 15, 22, 4, 30);
             t.Tick();
             t.PressOnWarning(L"BDoItNow");
         },
         "LogOff=1\r\n"},
        {"a one-key command after an edit",
         [](SettingsSavedTest& t) {
             t.Pick(L"NShowHint");
             t.Pick(L"NWake");
             t.Pick(L"NLogOffKey");
         },
         "ShowHint=0\r\nWake=1\r\n"},
        {"a countdown of nothing handed over",
         [](SettingsSavedTest& t) {
             t.HandOver({L"/in", L"0", L"/lock"});
             t.Tick();
         },
         "Count=0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        std::filesystem::remove(SettingsPath());
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
        world.clock.now = At(2026, 12, 15, 21, 0, 0);
        world.power.calls.clear();
        std::string atRequest = "<no request>";
        world.power.onRequest = [&] { atRequest = Saved(); };
        c.request(*this);
        world.power.onRequest = nullptr;
        EXPECT_NE(atRequest.find(c.lines), std::string::npos) << atRequest;
        EXPECT_EQ(atRequest.find("Routine=1") != std::string::npos, std::string(c.name) == "a routine at its second")
            << atRequest;
        EXPECT_TRUE(world.dialogs.boxes.empty());
    }
}

// The fields are kept as well: what the user types is on disk within a second,
// whatever the task is doing.
TEST_F(SettingsSavedTest, AnEditIsOnDiskWithinASecondWithATaskOrWithout)
{
    using morvane::ScheduleMode;
    const struct {
        const char* name;
        ScheduleMode mode;
        bool start;
        const wchar_t* field;
        const char* lines;
    } cases[] = {
        {"no task", ScheduleMode::Countdown, false, L"CBCount", "Count=45\r\n"},
        {"a countdown running", ScheduleMode::Countdown, true, L"CBCount", "Count=45\r\n"},
        {"no event waiting", ScheduleMode::Event, false, L"CBEventCount", "EventCount=45\r\n"},
        {"an event waiting", ScheduleMode::Event, true, L"CBEventCount", "EventCount=45\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        std::filesystem::remove(SettingsPath());
        form = std::make_unique<MainWindow>(world.App(), world.Platform());
        ChooseMode(c.mode);
        SetField(c.field, L"30");
        if (c.start)
            Click(L"BStart");
        // What the choice and the start wrote is out of the way first.
        RunUntil([&] { return !SaveTimer().IsEnabled(); }, 3000);
        ASSERT_FALSE(Holds(c.lines));
        auto& box = Get<ui::ComboBox>(c.field);
        box.SetText(L"45");
        ::SendMessageW(::GetParent(box.Handle()), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(box.Handle()), CBN_EDITCHANGE),
                       reinterpret_cast<LPARAM>(box.Handle()));
        EXPECT_TRUE(RunUntil([&] { return Holds(c.lines); }, 3000)) << Saved();
    }
}

TEST_F(SettingsSavedTest, ChangesWithinASecondAreWrittenOnce)
{
    std::filesystem::create_directories(world.shell.root + L"\\AppData\\morvane");
    WriteBytes(SettingsPath(), "[set]\r\nShowHint=0\r\nLock=1\r\n");
    form->LoadSettings();
    EXPECT_FALSE(SaveTimer().IsEnabled()) << "what was just read needs no writing";
    Pick(L"NWarn");
    Pick(L"NWake");
    EXPECT_FALSE(Holds("Warn=1"));
    ASSERT_TRUE(RunUntil([&] { return Holds("Warn=1"); }, 3000));
    EXPECT_TRUE(Holds("Warn=1\r\nWake=1\r\n")) << Saved();
    EXPECT_EQ(SaveTimer().FireCount(), 1u);
    // Nothing changed since: no more writes.
    RunUntil([] { return false; }, 1500);
    EXPECT_EQ(SaveTimer().FireCount(), 1u);
}

// A file that cannot be written is told once, however often it is tried
// after, and never before a request, which a box would hold up.
TEST_F(SettingsSavedTest, ASaveThatFailsIsToldOnceAndHoldsNoRequestUp)
{
    std::filesystem::create_directories(world.shell.root + L"\\AppData\\morvane");
    WriteBytes(SettingsPath(), "[set]\r\nHour=7\r\n");
    ::SetFileAttributesW(SettingsPath().c_str(), FILE_ATTRIBUTE_READONLY);
    form->LoadSettings();
    Pick(L"NShowHint");
    Pick(L"NWake");
    size_t boxesAtRequest = 99;
    world.power.onRequest = [&] { boxesAtRequest = world.dialogs.boxes.size(); };
    Pick(L"NLogOffKey");
    world.power.onRequest = nullptr;
    EXPECT_EQ(boxesAtRequest, 0u);
    ASSERT_TRUE(RunUntil([&] { return !world.dialogs.boxes.empty(); }, 3000));
    EXPECT_EQ(world.dialogs.boxes[0].text, L"Unable to write to " + SettingsPath() + L".");

    Pick(L"NWarn");
    RunUntil([] { return false; }, 1500);
    form.reset();
    EXPECT_EQ(world.dialogs.boxes.size(), 1u);
    EXPECT_EQ(ReadBytes(SettingsPath()), "[set]\r\nHour=7\r\n");
    ::SetFileAttributesW(SettingsPath().c_str(), FILE_ATTRIBUTE_NORMAL);
}
