// "Warn Before Firing": the option in both menus and the settings file, and the
// warning's last minute against the fake clock.

#include "app/warning_window.h"
#include "file_helpers.h"
#include "window_fixture.h"

namespace {

class WarnBeforeFiringTest : public MainWindowTest {
protected:
    // The main window's own, made at the first warning.
    WarningWindow* Find() const
    {
        for (ui::Form* open : ui::App().Forms())
            if (auto* warning = dynamic_cast<WarningWindow*>(open);
                warning && ::GetWindow(warning->Handle(), GW_OWNER) == form->Handle())
                return warning;
        return nullptr;
    }
    WarningWindow& Warning() const
    {
        if (WarningWindow* warning = Find())
            return *warning;
        throw std::logic_error("the main window has no warning window");
    }
    bool WarningShowing() const { return Find() && Find()->IsShowing(); }
    std::wstring WarningText() const { return Warning().Get<ui::Label>(L"LWarn").Caption(); }
    void Press(std::wstring_view button) { ::SendMessageW(Warning().Get<ui::Button>(button).Handle(), BM_CLICK, 0, 0); }
    // A countdown of 90 s from 10:00:00, with the warning on.
    void ArmCountdown()
    {
        world.now = At(2026, 12, 15, 10, 0, 0);
        if (!Marked(L"NWarn"))
            Pick(L"NWarn");
        Get<ui::RadioButton>(L"Rtimecount").SetIsChecked(true);
        SetField(L"CBCount", L"90");
        Get<ui::ComboBox>(L"CBUnit").SetItemIndex(2);
        Click(L"BStart");
    }
    std::wstring SettingsPath() const { return world.root + L"\\AppData\\morvane\\set.ini"; }
};

}  // namespace

TEST_F(WarnBeforeFiringTest, TheOptionIsMirroredAndStoredOnlyWhileOn)
{
    EXPECT_FALSE(Marked(L"NWarn"));
    Pick(L"NNWarn");
    EXPECT_TRUE(Marked(L"NWarn"));
    EXPECT_TRUE(Marked(L"NNWarn"));
    form->SaveSettings();
    EXPECT_NE(ReadBytes(SettingsPath()).find("ShowHint=1\r\nWarn=1\r\n"), std::string::npos);

    form = std::make_unique<MainWindow>(world.Platform());
    form->LoadSettings();
    EXPECT_TRUE(Marked(L"NNWarn"));
    Pick(L"NWarn");
    EXPECT_FALSE(Marked(L"NNWarn"));
    form->SaveSettings();
    EXPECT_EQ(ReadBytes(SettingsPath()).find("Warn"), std::string::npos);
}

TEST_F(WarnBeforeFiringTest, TheLastMinuteCountsDownAndTheTaskFiresWithTheWarningGone)
{
    ArmCountdown();
    world.AdvanceSeconds(20);
    Tick();
    EXPECT_FALSE(WarningShowing()) << "70 s left: not yet";

    world.AdvanceSeconds(25);
    Tick();
    ASSERT_TRUE(WarningShowing());
    EXPECT_EQ(WarningText(), L"Shutdown in 45 seconds");
    EXPECT_NE(::GetForegroundWindow(), Warning().Handle());

    Pick(L"NNLock");  // the type can still change, and the warning names it
    world.AdvanceSeconds(44.5);
    Tick();
    EXPECT_EQ(WarningText(), L"Lock/Switch User in 1 second");

    world.AdvanceSeconds(0.6);
    Tick();
    EXPECT_FALSE(WarningShowing());
    EXPECT_EQ(world.calls, std::vector<std::wstring>{L"LockWorkStation"});
}

TEST_F(WarnBeforeFiringTest, EachWayOutOfTheWarningDoesWhatItSays)
{
    {
        SCOPED_TRACE("Postpone: ten minutes on, the warning again a minute before");
        ArmCountdown();
        world.AdvanceSeconds(60);
        Tick();
        ASSERT_TRUE(WarningShowing());
        const auto target = form->Schedule().Target();
        Press(L"BPostpone");
        EXPECT_FALSE(WarningShowing());
        EXPECT_NEAR((form->Schedule().Target() - target) * 1440, 10.0, 1e-6);
        EXPECT_EQ(Get<ui::ComboBox>(L"CBCount").Text(), L"90") << "a countdown's fields stay";
        world.AdvanceSeconds(30);
        Tick();
        EXPECT_FALSE(WarningShowing());
        world.AdvanceSeconds(9 * 60);
        Tick();
        EXPECT_TRUE(WarningShowing());
        EXPECT_TRUE(world.calls.empty());
        Click(L"BStop");
        EXPECT_FALSE(WarningShowing()) << "a stopped task takes its warning along";
    }
    {
        SCOPED_TRACE("Cancel is Stop");
        ArmCountdown();
        world.AdvanceSeconds(60);
        Tick();
        ASSERT_TRUE(WarningShowing());
        Press(L"BCancel");
        EXPECT_FALSE(TimerOn());
        EXPECT_TRUE(Marked(L"NStop"));
        EXPECT_EQ(Status(), L"Ready");
    }
    {
        SCOPED_TRACE("Do It Now fires at once");
        world.calls.clear();
        ArmCountdown();
        world.AdvanceSeconds(60);
        Tick();
        ASSERT_TRUE(WarningShowing());
        Press(L"BDoItNow");
        EXPECT_EQ(world.calls.size(), 9u);  // the privilege on, the request, the privilege off
        EXPECT_EQ(form->Schedule().Target(), 0.0);
        Tick();
        EXPECT_FALSE(TimerOn());
    }
    {
        SCOPED_TRACE("Closing it lets the task fire at its time");
        world.calls.clear();
        ArmCountdown();
        world.AdvanceSeconds(60);
        Tick();
        ASSERT_TRUE(WarningShowing());
        ::SendMessageW(Warning().Handle(), WM_CLOSE, 0, 0);
        world.AdvanceSeconds(10);
        Tick();
        EXPECT_FALSE(WarningShowing());
        world.AdvanceSeconds(20.2);
        Tick();
        EXPECT_EQ(world.calls.size(), 9u);
    }
}

TEST_F(WarnBeforeFiringTest, PostponingATimingTaskMovesItsFields)
{
    world.now = At(2026, 12, 15, 23, 55, 30);
    Pick(L"NWarn");
    Get<ui::DatePicker>(L"DateTimePicker1").SetDate({2026, 12, 15});
    SetField(L"CBHour", L"23");
    SetField(L"CBMinute", L"56");
    Click(L"BStart");
    Tick();
    ASSERT_TRUE(WarningShowing());
    EXPECT_EQ(WarningText(), L"Shutdown in 30 seconds");
    Press(L"BPostpone");
    EXPECT_EQ(morvane::SecondKey(form->Schedule().Target()), L"2026-12-16-0-6-0");
    EXPECT_EQ(Get<ui::DatePicker>(L"DateTimePicker1").Date(), (morvane::CivilDate{2026, 12, 16}));
    EXPECT_EQ(Get<ui::ComboBox>(L"CBHour").Text(), L"0");
    EXPECT_EQ(Get<ui::ComboBox>(L"CBMinute").Text(), L"6");
}
