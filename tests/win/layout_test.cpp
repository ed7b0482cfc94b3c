// The main window as laid out: every component under its name, at its place.

#include "layout_table.h"
#include "window_fixture.h"

namespace {

// Gives a control's rectangle in the form's client area, the coordinates kLayout uses, so the
// result doesn't depend on where the window stands on the screen.
RECT ClientRectOf(HWND control, HWND form)
{
    // Filled in screen coordinates first, then mapped in place as two points, left/top and
    // right/bottom. With the client area's origin at screen (100, 200), a control at
    // 120,682,195,707 becomes 20,482,95,507, which is the entry of BStart.
    RECT rc;
    ::GetWindowRect(control, &rc);
    ::MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// RECT has no comparison operator, so rectangles are compared as text; a failure then prints both
// of them in full.
std::wstring Describe(const RECT& rc)
{
    return std::to_wstring(rc.left) + L"," + std::to_wstring(rc.top) + L"," + std::to_wstring(rc.right) + L"," +
           std::to_wstring(rc.bottom);
}

}  // namespace

// The expected 268 by 537 are also the right and bottom edges of TntStatusBar1 in kLayout: the
// last row of the table ends exactly where the client area does.
TEST_F(MainWindowTest, FrameIsFixedWithOnlyTheCloseBoxAndTheDesignedClientArea)
{
    EXPECT_EQ(form->Caption(), L"Morvane");
    RECT client;
    ::GetClientRect(form->Handle(), &client);
    EXPECT_EQ(client.right, 268);
    EXPECT_EQ(client.bottom, 537);
    const auto style = ::GetWindowLongPtrW(form->Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    // The mask is tested as a whole, so a single one of the three styles is enough to fail.
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_NE(::GetMenu(form->Handle()), nullptr);
}

TEST_F(MainWindowTest, EveryControlSitsAtItsPlaceWithItsCaption)
{
    // Has to come before the loop, which reads the window handle of every control in the table,
    // those of the event's fields included.
    MakeEveryWindow(*form);
    for (const auto& expected : kLayout) {
        SCOPED_TRACE(testing::Message() << std::string(expected.name, expected.name + wcslen(expected.name)));
        auto* component = form->Find(expected.name);
        // An ASSERT leaves the whole test, not just this round: the pointer is used on the next
        // line, so the entries after a missing name go unchecked.
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->GetKind(), expected.kind);
        auto* control = dynamic_cast<ui::Control*>(component);
        ASSERT_NE(control, nullptr);
        const RECT actual = ClientRectOf(control->Handle(), form->Handle());
        EXPECT_EQ(Describe(actual), Describe(expected.rect));
        if (expected.caption) {
            // The shown text has a different property name by kind: a combo box gives its Text, a
            // status bar its SimpleText, the rest their Caption.
            const wchar_t* property = expected.kind == ui::Kind::ComboBox    ? L"Text"
                                      : expected.kind == ui::Kind::StatusBar ? L"SimpleText"
                                                                             : L"Caption";
            // A property that is absent reads as "?", which no entry in the table expects, so it
            // fails as a mismatch.
            EXPECT_EQ(component->GetProperty(property).value_or(L"?"), expected.caption);
        }
    }
}

// The lists are checked by length and end items. Hours and minutes start at 0, so the last item is
// one less than the length; the count starts at 1, so its item 59 is "60".
TEST_F(MainWindowTest, FieldsCarryTheirListsAndInitialSelection)
{
    auto& hour = Get<ui::ComboBox>(L"CBHour");
    auto& minute = Get<ui::ComboBox>(L"CBMinute");
    auto& count = Get<ui::ComboBox>(L"CBCount");
    auto& unit = Get<ui::ComboBox>(L"CBUnit");
    // The lengths are asserted, not just expected, because the items read afterwards lie within
    // them.
    ASSERT_EQ(hour.ItemCount(), 24);
    EXPECT_EQ(hour.Item(0), L"0");
    EXPECT_EQ(hour.Item(23), L"23");
    ASSERT_EQ(minute.ItemCount(), 60);
    EXPECT_EQ(minute.Item(59), L"59");
    ASSERT_EQ(count.ItemCount(), 60);
    EXPECT_EQ(count.Item(0), L"1");
    EXPECT_EQ(count.Item(59), L"60");
    ASSERT_EQ(unit.ItemCount(), 7);
    const wchar_t* units[] = {L"Minute", L"Hour", L"Second", L"Day", L"Week", L"Month", L"Year"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(unit.Item(i), units[i]);
    EXPECT_EQ(unit.ItemIndex(), 0);  // a first start's default

    EXPECT_TRUE(Selected(L"Rtiming"));
    EXPECT_FALSE(Selected(L"Rtimecount"));
    EXPECT_TRUE(Selected(L"RShutdown"));
    for (const wchar_t* other : {L"RReboot", L"RLogoff", L"Rhibernation", L"RLock", L"RCloseMonitor", L"RSleep"})
        EXPECT_FALSE(Selected(other));
}

TEST_F(MainWindowTest, FieldsUseTheirOwnBoldFont)
{
    for (const wchar_t* name : {L"CBHour", L"CBMinute", L"CBCount", L"CBUnit", L"DateTimePicker1"}) {
        // WM_GETFONT yields null for a control that was never given a font; GetObjectW then
        // returns 0 and the assertion below stops the test.
        const auto font = reinterpret_cast<HFONT>(
            ::SendMessageW(dynamic_cast<ui::Control*>(form->Find(name))->Handle(), WM_GETFONT, 0, 0));
        LOGFONTW lf{};
        ASSERT_TRUE(::GetObjectW(font, sizeof lf, &lf));
        EXPECT_STREQ(lf.lfFaceName, L"Tahoma");
        EXPECT_EQ(lf.lfWeight, FW_BOLD);
        // A negative height is the character height in pixels: 8 points at 96 dpi are 8 * 96 / 72
        // = 10.67, rounded to 11.
        EXPECT_EQ(lf.lfHeight, -11);
    }
    // The form's own font has the same height but normal weight, so the fields' bold can't simply
    // come from the form.
    LOGFONTW lf{};
    ASSERT_TRUE(::GetObjectW(form->Font(), sizeof lf, &lf));
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
}

TEST_F(MainWindowTest, TimerAndTrayIconStartAsDesigned)
{
    auto& timer = Get<ui::Timer>(L"TimerTime");
    EXPECT_FALSE(timer.IsEnabled());
    EXPECT_EQ(timer.Interval(), 50u);
    auto& tray = Get<ui::TrayIcon>(L"TrayIcon1");
    EXPECT_TRUE(tray.IsVisible());
    EXPECT_EQ(tray.Hint(), L"Morvane");
    // Added at the message loop's first turn, once the window could show.
    EXPECT_TRUE(world.shell.notifications.empty());
    Pump();
    // Asserted because front() on an empty list is undefined. The first notification must be the
    // adding one.
    ASSERT_FALSE(world.shell.notifications.empty());
    EXPECT_EQ(world.shell.notifications.front().message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(world.shell.notifications.front().tip, L"Morvane");
}

TEST_F(MainWindowTest, FirstFocusGoesToTheSelectedOperationOrElseTheHourField)
{
    ::ShowWindow(form->Handle(), SW_SHOW);
    ::SetForegroundWindow(form->Handle());
    Pump();
    EXPECT_TRUE(Get<ui::RadioButton>(L"RShutdown").IsFocused());
    // The first window is destroyed before the second is built, so it can't keep the focus or the
    // foreground.
    form.reset();

    form = std::make_unique<MainWindow>(world.App(), world.Platform());
    // Cleared before the window is shown, because the first focus is decided at the showing; with
    // no operation selected it falls to CBHour.
    ChooseOperation(std::nullopt);
    ::ShowWindow(form->Handle(), SW_SHOW);
    ::SetForegroundWindow(form->Handle());
    Pump();
    EXPECT_TRUE(Get<ui::ComboBox>(L"CBHour").IsFocused());
}

TEST_F(MainWindowTest, RightClickInAComboBoxShowsNoMenu)
{
    ::ShowWindow(form->Handle(), SW_SHOW);
    for (const wchar_t* name : {L"CBHour", L"CBMinute", L"CBCount", L"CBUnit"}) {
        // The edit field inside the combo box is a window of its own, and it is the one that would
        // open the system's edit menu.
        const HWND edit = Get<ui::ComboBox>(name).EditHandle();
        ASSERT_NE(edit, nullptr);
        // Posted, not sent: a menu that did open would hold a sent message in its loop.
        ::PostMessageW(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), MAKELPARAM(10, 10));
        Pump();
        // The window class the system gives its popup menus.
        const HWND menu = ::FindWindowW(L"#32768", nullptr);
        EXPECT_FALSE(menu && ::IsWindowVisible(menu)) << "menu shown";
        // A menu that did open is closed here, so it can't spoil the check of the next name.
        if (menu)
            ::EndMenu();
    }
}

TEST_F(MainWindowTest, SleepFollowsCloseMonitorAndEndsTheOperationPanel)
{
    // The dialog keys walk a panel's windows in their order.
    const HWND closeMonitor = Get<ui::RadioButton>(L"RCloseMonitor").Handle();
    const HWND sleep = Get<ui::RadioButton>(L"RSleep").Handle();
    EXPECT_EQ(::GetWindow(closeMonitor, GW_HWNDNEXT), sleep);
    // No window after RSleep means it is the last one in its panel.
    EXPECT_EQ(::GetWindow(sleep, GW_HWNDNEXT), nullptr);
}
