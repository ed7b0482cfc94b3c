// Hiding to the notification area and the tray icon's mouse and keyboard, driven
// by the system's messages.

#include "window_fixture.h"

namespace {

class TrayTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ::ShowWindow(form->Handle(), SW_SHOW);
        world.shell.notifications.clear();
    }
    // The shell reporting the mouse on the icon as the current protocol does,
    // with what it sends after a button's release. The shell can only report
    // on an icon it has: the add waiting for the loop goes first.
    void Mouse(UINT message)
    {
        Pump();
        Notify(message, world.menus.cursor);
        if (message == WM_RBUTTONUP)
            Notify(WM_CONTEXTMENU, world.menus.cursor);
        if (message == WM_LBUTTONUP)
            Notify(NIN_SELECT, world.menus.cursor);
    }
    // One notification of the current protocol: the event and the icon's id
    // in lParam, the anchor point in wParam.
    void Notify(UINT event, POINT anchor)
    {
        ::SendMessageW(Get<ui::TrayIcon>(L"TrayIcon1").WindowHandle(), ui::TrayIcon::kCallbackMessage,
                       MAKEWPARAM(anchor.x, anchor.y), MAKELPARAM(event, 1));
    }
    // The one menu opened is the tray menu, at the point, owned by the icon's
    // window, so that a click elsewhere closes it.
    void ExpectTheTrayMenuOpenedAt(POINT at)
    {
        ASSERT_EQ(world.menus.popups.size(), 1u);
        EXPECT_EQ(world.menus.popups[0].menu, Get<ui::PopupMenu>(L"TntPopupMenu1").MenuHandle());
        EXPECT_EQ(world.menus.popups[0].at.x, at.x);
        EXPECT_EQ(world.menus.popups[0].at.y, at.y);
        EXPECT_EQ(world.menus.popups[0].owner, Get<ui::TrayIcon>(L"TrayIcon1").WindowHandle());
    }
    bool Shown() const { return form->IsShowing(); }
    static bool QuitRequested()
    {
        MSG msg;
        return ::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    }
};

}  // namespace

TEST_F(TrayTest, MinimizeAndCloseHideWithTheRunningBalloon)
{
    for (WPARAM command : {WPARAM{SC_CLOSE}, WPARAM{SC_MINIMIZE}}) {
        ::ShowWindow(form->Handle(), SW_SHOW);
        world.shell.notifications.clear();
        ::SendMessageW(form->Handle(), WM_SYSCOMMAND, command, 0);
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(::IsIconic(form->Handle()));
        const auto balloons = world.shell.Balloons();
        ASSERT_EQ(balloons.size(), 1u);
        EXPECT_EQ(balloons[0].timeout, 500u);
        EXPECT_EQ(balloons[0].title, L"Morvane is running\uFF1A");
        EXPECT_EQ(balloons[0].infoFlags, static_cast<DWORD>(NIIF_INFO));
        EXPECT_EQ(balloons[0].info, L"Morvane will continue to operate in order to implement your shutdown tasks!");
    }
    EXPECT_FALSE(QuitRequested());
}

TEST_F(TrayTest, OtherSystemCommandsAreNotHidden)
{
    // Low bits set: not the close command as this window reads it.
    ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_CLOSE + 1, 0);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(world.shell.Balloons().empty());
    // The system closes the window instead: a close from outside ends the program.
    EXPECT_TRUE(QuitRequested());
}

TEST_F(TrayTest, LeftClickOpensTheTrayMenuOnlyWhileHidden)
{
    world.menus.cursor = POINT{640, 780};
    Mouse(WM_LBUTTONDOWN);
    Mouse(WM_LBUTTONUP);
    EXPECT_TRUE(world.menus.popups.empty());

    ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Mouse(WM_LBUTTONDOWN);
    Mouse(WM_LBUTTONUP);
    // Owned by the icon's window, as from the right button.
    ExpectTheTrayMenuOpenedAt(POINT{640, 780});
}

TEST_F(TrayTest, AQuestionFromTheTrayMenuIsOwnedByTheShowingMainWindow)
{
    // The menu brings the icon's hidden window forward; the question must still
    // keep the showing main window from being used underneath it.
    world.menus.popupAnswer = Get<ui::MenuItem>(L"NNShutdownkey").CommandId();
    world.dialogs.answers = {IDNO};
    Mouse(WM_RBUTTONUP);
    ASSERT_EQ(world.dialogs.boxes.size(), 1u);
    EXPECT_EQ(world.dialogs.boxes[0].owner, form->Handle());
}

TEST_F(TrayTest, RightButtonOpensTheTrayMenuInBothStates)
{
    Mouse(WM_RBUTTONUP);
    ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Mouse(WM_RBUTTONUP);
    EXPECT_EQ(world.menus.popups.size(), 2u);
}

TEST_F(TrayTest, TheTrayMenusPickRunsItsItem)
{
    ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    world.menus.popupAnswer = Get<ui::MenuItem>(L"NNShowWindow").CommandId();
    Mouse(WM_RBUTTONUP);
    EXPECT_TRUE(Shown());
}

TEST_F(TrayTest, DoubleClickOnAHiddenWindowClicksFirstThenShows)
{
    ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        Mouse(message);
    EXPECT_EQ(world.menus.popups.size(), 1u);  // the first click only
    EXPECT_TRUE(Shown());
    EXPECT_EQ(::GetForegroundWindow(), form->Handle());

    // Shown already: a double-click keeps it so and opens nothing.
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        Mouse(message);
    EXPECT_EQ(world.menus.popups.size(), 1u);
    EXPECT_TRUE(Shown());
}

TEST_F(TrayTest, RestoreShowsTheWindow)
{
    ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pick(L"NNShowWindow");
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(::IsIconic(form->Handle()));
}

// Hidden, an armed task ticks only to look after itself; shown again, its text
// is brought up to date at once and ticks with the seconds.
TEST_F(TrayTest, AnArmedTaskTicksForItsTextOnlyWhileTheWindowShows)
{
    ChooseMode(morvane::ScheduleMode::Countdown);
    SetField(L"CBCount", L"2");
    Get<ui::ComboBox>(L"CBUnit").SetItemIndex(1);  // hours
    Click(L"BStart");
    world.time.AdvanceSeconds(0.05);
    Tick();
    auto& timer = Get<ui::Timer>(L"TimerTime");
    EXPECT_LE(timer.Interval(), 1001u);

    ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(timer.Interval(), 60001u);
    const std::wstring hiddenText = Status();

    world.time.AdvanceSeconds(30);
    Pick(L"NNShowWindow");
    EXPECT_TRUE(Shown());
    EXPECT_NE(Status(), hiddenText);
    EXPECT_EQ(Status(), form->Schedule().Remaining(world.clock).value());
    EXPECT_LE(timer.Interval(), 1001u);
}

TEST_F(TrayTest, PointerOverTheIconShowsWhetherATaskRuns)
{
    auto& tray = Get<ui::TrayIcon>(L"TrayIcon1");
    Mouse(WM_MOUSEMOVE);
    EXPECT_EQ(tray.Hint(), L"Morvane");  // neither mark yet

    Click(L"BStart");
    tray.SetHint(L"x");
    Mouse(WM_MOUSEMOVE);
    EXPECT_EQ(tray.Hint(), L"Morvane(Start)");

    Click(L"BStop");
    tray.SetHint(L"x");
    Mouse(WM_MOUSEMOVE);
    EXPECT_EQ(tray.Hint(), L"Morvane(Stop)");

    // A mark set behind the running state's back does not change what the hint says.
    Get<ui::MenuItem>(L"NStart").SetIsChecked(true);
    Mouse(WM_MOUSEMOVE);
    EXPECT_EQ(tray.Hint(), L"Morvane(Stop)");
    EXPECT_EQ(world.shell.notifications.back().tip, L"Morvane(Stop)");
}

TEST_F(TrayTest, ExitFromEitherMenuEndsTheLoopWithoutAQuestion)
{
    for (const wchar_t* item : {L"NExit", L"NNExit"}) {
        Click(L"BStart");  // an armed task does not hold it up
        Pick(item);
        EXPECT_TRUE(QuitRequested());
        EXPECT_TRUE(world.dialogs.boxes.empty());
    }
}

TEST_F(TrayTest, TheIconComesBackWhenTheTaskbarIsCreatedAgain)
{
    const UINT taskbarCreated = ::RegisterWindowMessageW(L"TaskbarCreated");
    ::SendMessageW(Get<ui::TrayIcon>(L"TrayIcon1").WindowHandle(), taskbarCreated, 0, 0);
    ASSERT_EQ(world.shell.notifications.size(), 1u);
    EXPECT_EQ(world.shell.notifications[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(world.shell.notifications[0].tip, L"Morvane");

    // A hidden icon stays hidden.
    Get<ui::TrayIcon>(L"TrayIcon1").SetVisible(false);
    world.shell.notifications.clear();
    ::SendMessageW(Get<ui::TrayIcon>(L"TrayIcon1").WindowHandle(), taskbarCreated, 0, 0);
    EXPECT_TRUE(world.shell.notifications.empty());
}

// At logon the shell may not be up yet: a copy started with "-s" and a task
// must not end with neither icon nor window.
TEST_F(TrayTest, ARefusedIconIsAddedOnceTheShellTakesIt)
{
    ::ShowWindow(form->Handle(), SW_HIDE);
    world.shell.refusedIconAdds = 3;
    morvane::CommandLine command;
    command.startHidden = true;
    command.in = morvane::CountdownRequest{L"90", morvane::CountdownUnit::Minute};
    form->CarryOut(command);
    ASSERT_TRUE(form->Schedule().IsRunning());
    const DWORD start = ::GetTickCount();
    while (!world.shell.iconShown && ::GetTickCount() - start < 10000) {
        Pump();
        ::Sleep(20);
    }
    ASSERT_TRUE(world.shell.iconShown);
    EXPECT_EQ(world.shell.refusedIconAdds, 0);
    EXPECT_EQ(world.shell.notifications.back().message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(world.shell.notifications.back().tip, L"Morvane(Start)");
    // Once taken, no more adds.
    const size_t count = world.shell.notifications.size();
    PumpFor(1500);
    EXPECT_EQ(world.shell.notifications.size(), count);
}

// Raised by a tick while the window waits in the tray, the box must not sit
// behind a full-screen program; raised over the shown window, it is a plain box.
TEST_F(TrayTest, ARefusalWhileHiddenComesToTheFront)
{
    world.power.exitWindowsAccepted = false;
    world.power.errorOnRefusal = 5;
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        world.clock.now = At(2026, 12, 15, 10, 0, 0);
        StartSecondsCountdown(L"1");
        if (hidden)
            ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        world.dialogs.boxes.clear();
        world.time.AdvanceSeconds(1.01);
        Tick();
        ASSERT_EQ(world.dialogs.boxes.size(), 1u);
        EXPECT_EQ(BoxKind(world.dialogs.boxes[0]), static_cast<UINT>(MB_OK | MB_ICONERROR));
        const UINT attention = MB_SETFOREGROUND | MB_TOPMOST;
        EXPECT_EQ(world.dialogs.boxes[0].type & attention, hidden ? attention : 0u);
        Tick();
        ::ShowWindow(form->Handle(), SW_SHOW);
    }
}

TEST_F(TrayTest, EveryAddAsksForTheCurrentProtocolAndKeepsTheTip)
{
    Pump();
    EXPECT_EQ(world.shell.versionsSet, std::vector<UINT>{NOTIFYICON_VERSION_4});
    const UINT taskbarCreated = ::RegisterWindowMessageW(L"TaskbarCreated");
    ::SendMessageW(Get<ui::TrayIcon>(L"TrayIcon1").WindowHandle(), taskbarCreated, 0, 0);
    EXPECT_EQ(world.shell.versionsSet, (std::vector<UINT>{NOTIFYICON_VERSION_4, NOTIFYICON_VERSION_4}));
    // Without it the current protocol shows no tip at all.
    ASSERT_EQ(world.shell.notifications.back().message, static_cast<DWORD>(NIM_ADD));
    EXPECT_TRUE(world.shell.notifications.back().flags & NIF_SHOWTIP);
    Get<ui::TrayIcon>(L"TrayIcon1").SetHint(L"Morvane(Start)");
    EXPECT_TRUE(world.shell.notifications.back().flags & NIF_SHOWTIP);
}

TEST_F(TrayTest, EnterOrSpaceOnTheIconDoesWhatADoubleClickDoes)
{
    ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
    Notify(NIN_KEYSELECT, POINT{900, 1040});
    EXPECT_TRUE(Shown());
    EXPECT_EQ(::GetForegroundWindow(), form->Handle());
    EXPECT_TRUE(world.menus.popups.empty());
}

TEST_F(TrayTest, TheMenuKeyOpensTheTrayMenuAtTheIcon)
{
    world.menus.cursor = POINT{5, 5};  // the pointer is elsewhere
    Pump();
    Notify(WM_CONTEXTMENU, POINT{900, 1040});
    ExpectTheTrayMenuOpenedAt(POINT{900, 1040});
}

// A shell that keeps the old protocol sends no WM_CONTEXTMENU: the right
// button's release opens the menu there, at the pointer, as it always did.
TEST_F(TrayTest, AShellOfTheOldProtocolStillOpensTheMenuOnTheRightButton)
{
    world.shell.refuseVersions = true;
    world.menus.cursor = POINT{640, 780};
    Pump();
    ::SendMessageW(Get<ui::TrayIcon>(L"TrayIcon1").WindowHandle(), ui::TrayIcon::kCallbackMessage, 1, WM_RBUTTONUP);
    ASSERT_EQ(world.menus.popups.size(), 1u);
    EXPECT_EQ(world.menus.popups[0].at.x, 640);
    EXPECT_EQ(world.menus.popups[0].at.y, 780);
}

TEST_F(TrayTest, TheIconIsLoadedAgainForANewDpi)
{
    Pump();
    const HWND trayWindow = Get<ui::TrayIcon>(L"TrayIcon1").WindowHandle();
    for (const int dpi : {144, 96}) {
        SCOPED_TRACE(dpi);
        world.shell.notifications.clear();
        RECT suggested{0, 0, 0, 0};
        ::SendMessageW(trayWindow, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        ASSERT_EQ(world.shell.notifications.size(), 1u);
        EXPECT_EQ(world.shell.notifications[0].message, static_cast<DWORD>(NIM_MODIFY));
        EXPECT_EQ(world.shell.notifications[0].flags, static_cast<UINT>(NIF_ICON));
        ICONINFO info{};
        ASSERT_TRUE(::GetIconInfo(world.shell.notifications[0].icon, &info));
        BITMAP bitmap{};
        ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        EXPECT_EQ(bitmap.bmWidth, ::MulDiv(16, dpi, 96));
    }
}
