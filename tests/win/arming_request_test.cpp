// What a command line asks of the window, at start and handed over by a second
// start: it goes the way of the user's own clicks.

#include "app/single_instance.h"
#include "schedule/command_line.h"
#include "window_fixture.h"

namespace {

class ArmingRequestTest : public MainWindowTest {
protected:
    void CarryOut(const std::vector<std::wstring>& arguments)
    {
        const auto parsed = morvane::ParseCommandLine(arguments);
        ASSERT_EQ(parsed.error, L"");
        form->CarryOut(parsed.command);
    }
    // As a second start of the program sends it.
    void HandOver(const std::wstring& payload, ULONG_PTR tag = SingleInstance::kHandOverTag)
    {
        COPYDATASTRUCT data{tag, static_cast<DWORD>((payload.size() + 1) * sizeof(wchar_t)),
                            const_cast<wchar_t*>(payload.c_str())};
        ::SendMessageW(form->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }
    std::wstring Text(std::wstring_view combo) const { return Get<ui::ComboBox>(combo).Text(); }
};

}  // namespace

TEST_F(ArmingRequestTest, CountdownAndTimeOfDayArmThroughTheFields)
{
    world.now = At(2026, 12, 15, 22, 40, 0);
    CarryOut({L"/in", L"90m", L"-restart"});
    EXPECT_TRUE(Selected(L"Rtimecount"));
    EXPECT_TRUE(Marked(L"Ntimecount"));
    EXPECT_TRUE(Marked(L"NNtimecount"));
    EXPECT_EQ(Text(L"CBCount"), L"90");
    EXPECT_EQ(Text(L"CBUnit"), L"Minute");
    EXPECT_TRUE(Selected(L"RReboot"));
    EXPECT_TRUE(Marked(L"NNreboot"));
    EXPECT_TRUE(TimerOn());
    EXPECT_TRUE(Marked(L"NStart"));
    EXPECT_NEAR((form->Schedule().Target() - world.now) * 1440, 90.0, 1e-6);
    ASSERT_EQ(world.Balloons().size(), 1u);
    EXPECT_EQ(world.Balloons()[0].title, L"Morvane - Task Begin\uFF1A");

    // 22:30 has passed today: tomorrow's.
    CarryOut({L"/AT", L"22:30"});
    EXPECT_TRUE(Selected(L"Rtiming"));
    EXPECT_TRUE(Marked(L"Ntiming"));
    EXPECT_EQ(Text(L"CBHour"), L"22");
    EXPECT_EQ(Text(L"CBMinute"), L"30");
    EXPECT_EQ(Get<ui::DatePicker>(L"DateTimePicker1").Date(), (morvane::CivilDate{2026, 12, 16}));
    EXPECT_EQ(morvane::SecondKey(form->Schedule().Target()), L"2026-12-16-22-30-0");
    EXPECT_TRUE(Selected(L"RReboot")) << "no operation given: the selection stays";
}

TEST_F(ArmingRequestTest, AnOperationAloneSelectsAndArmsNothing)
{
    CarryOut({L"/monitoroff"});
    EXPECT_TRUE(Selected(L"RCloseMonitor"));
    EXPECT_TRUE(Marked(L"NcloseMonitor"));
    EXPECT_FALSE(Marked(L"NShutdown"));
    EXPECT_FALSE(TimerOn());
    EXPECT_TRUE(world.Balloons().empty());
}

TEST_F(ArmingRequestTest, ASecondStartHandsOverWhatItWasAsked)
{
    // No arguments: the window comes up, as "Restore" brings it.
    ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    HandOver(morvane::JoinArguments({}));
    EXPECT_TRUE(form->IsShowing());

    // "-s" alone: nothing to see.
    ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    HandOver(morvane::JoinArguments({L"-s"}));
    EXPECT_FALSE(form->IsShowing());
    EXPECT_FALSE(TimerOn());

    HandOver(morvane::JoinArguments({L"-s", L"/in", L"2h", L"/lock"}));
    EXPECT_FALSE(form->IsShowing());
    EXPECT_TRUE(TimerOn());
    EXPECT_TRUE(Selected(L"RLock"));
    EXPECT_EQ(Text(L"CBUnit"), L"Hour");

    HandOver(morvane::JoinArguments({L"/cancel"}));
    EXPECT_FALSE(TimerOn());
    EXPECT_EQ(form->Schedule().Target(), 0.0);
    EXPECT_TRUE(Marked(L"NStop"));

    // Anything not made by a second start is ignored.
    HandOver(L"garbage");
    HandOver(morvane::JoinArguments({L"/in", L"2h"}), 1234);
    HandOver(morvane::JoinArguments({L"/in", L"x"}));
    EXPECT_FALSE(TimerOn());
    EXPECT_TRUE(world.boxes.empty());
}
