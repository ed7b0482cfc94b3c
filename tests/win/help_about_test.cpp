// Help, Homepage and the About window.

#include <tuple>
#include <utility>

#include "about/about_window.h"
#include "build_settings.h"
#include "window_fixture.h"

// Both Help menu items must show the same plain message box. It has no owner, so it doesn't
// disable the main window while it is open.
TEST_F(MainWindowTest, HelpShowsTheHowToWithoutAnOwner)
{
    // The addresses are macros joined to the literals when compiling, so the expected text follows
    // the build's settings.
    const std::wstring expected =
        L"1.Select a shutdown mode.\r\n2.Set the time.\r\n3.Select a operation type.\r\n"
        L"4.Click \"Start\" button to start task.\r\n5.Click \"Stop\" button to stop task.\r\n"
        L"-------------------------------------------------------------------------------\r\n"
        L"Have another question, please contact us:" MORVANE_SUPPORT_ADDRESS L".\r\n"
        L"Welcome to visit :" MORVANE_HOMEPAGE_ADDRESS;
    for (const wchar_t* item : {L"NHelps", L"NNHelp"}) {
        // Cleared for each item, so that the count of one below belongs to this pick alone.
        world.dialogs.boxes.clear();
        Pick(item);
        ASSERT_EQ(world.dialogs.boxes.size(), 1u);
        EXPECT_EQ(world.dialogs.boxes[0].text, expected);
        EXPECT_EQ(world.dialogs.boxes[0].caption, L"Morvane Help");
        EXPECT_EQ(world.dialogs.boxes[0].type, static_cast<UINT>(MB_OK));
        EXPECT_EQ(world.dialogs.boxes[0].owner, nullptr);
    }
}

TEST_F(MainWindowTest, HomepageAndMailGoToTheShell)
{
    // The About window is built but not shown; its labels take clicks all the same. The
    // STN_CLICKED messages below are what a static control sends its parent when clicked.
    AboutWindow about(world.App(), world.Platform(), form->Handle());
    Pick(L"NHomePage");
    Pick(L"NNHomepage");
    ::SendMessageW(about.Handle(), WM_COMMAND,
                   MAKEWPARAM(::GetDlgCtrlID(about.Get<ui::Label>(L"Lurl").Handle()), STN_CLICKED),
                   reinterpret_cast<LPARAM>(about.Get<ui::Label>(L"Lurl").Handle()));
    ::SendMessageW(about.Handle(), WM_COMMAND,
                   MAKEWPARAM(::GetDlgCtrlID(about.Get<ui::Label>(L"Lemail").Handle()), STN_CLICKED),
                   reinterpret_cast<LPARAM>(about.Get<ui::Label>(L"Lemail").Handle()));
    // The launches are in the order of the requests: two menu items, the Lurl label, the Lemail
    // label. The first three must open the same homepage maximized.
    ASSERT_EQ(world.shell.launches.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(world.shell.launches[i].owner, nullptr);
        EXPECT_EQ(world.shell.launches[i].operation, L"open");
        EXPECT_EQ(world.shell.launches[i].file, MORVANE_HOMEPAGE_ADDRESS);
        EXPECT_EQ(world.shell.launches[i].show, SW_SHOWMAXIMIZED);
    }
    // The mail link differs from the homepage in its mailto: prefix and in being shown normally
    // rather than maximized.
    EXPECT_EQ(world.shell.launches[3].file, L"mailto:" MORVANE_SUPPORT_ADDRESS);
    EXPECT_EQ(world.shell.launches[3].show, SW_SHOW);
}

TEST_F(MainWindowTest, TheAboutWindowHoldsItsControls)
{
    AboutWindow about(world.App(), world.Platform(), form->Handle());
    EXPECT_EQ(about.Caption(), L"About Lindqvar");
    // Building the window doesn't show it; showing waits for the request.
    EXPECT_FALSE(about.IsShowing());
    // Owned by the main window: no taskbar button of its own.
    EXPECT_EQ(::GetWindow(about.Handle(), GW_OWNER), form->Handle());
    // The client area is measured, not the whole window, because the frame's size depends on the
    // system's theme and settings.
    RECT client;
    ::GetClientRect(about.Handle(), &client);
    EXPECT_EQ(client.right, 279);
    EXPECT_EQ(client.bottom, 227);
    struct Placed {
        ui::Control* control;
        RECT rect;
    };
    // GetWindowRect answers in screen coordinates. Mapping two points converts both corners of the
    // rectangle into the About window's client coordinates, in which the expected places are
    // written.
    const auto placeOf = [&](const ui::Control* control) {
        RECT rc;
        ::GetWindowRect(control->Handle(), &rc);
        ::MapWindowPoints(HWND_DESKTOP, about.Handle(), reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    };
    // The rectangles give left, top, right and bottom: Image1 at {24, 18, 57, 50} is 33 wide and
    // 32 high, and Bevel1 spans the whole client width of 279.
    for (const auto& [control, rect] : {Placed{&about.Get<ui::Image>(L"Image1"), {24, 18, 57, 50}},
                                        Placed{&about.Get<ui::Label>(L"LName"), {63, 25, 219, 41}},
                                        Placed{&about.Get<ui::Bevel>(L"Bevel1"), {0, 177, 279, 188}},
                                        Placed{&about.Get<ui::Button>(L"BtnClose"), {199, 190, 274, 215}}}) {
        const RECT rc = placeOf(control);
        EXPECT_TRUE(::EqualRect(&rc, &rect)) << std::string(control->Name().begin(), control->Name().end());
    }
    // The links start at their places and are as wide as the build's addresses.
    for (const auto& [link, left, top] :
         {std::tuple{&about.Get<ui::Label>(L"Lurl"), 26, 88}, std::tuple{&about.Get<ui::Label>(L"Lemail"), 26, 114}}) {
        const RECT rc = placeOf(link);
        EXPECT_EQ(rc.left, left);
        EXPECT_EQ(rc.top, top);
        EXPECT_GT(rc.right - rc.left, 100);
        // However wide an address makes its label, it must end inside the client area.
        EXPECT_LT(rc.right, 279);
    }
    EXPECT_EQ(about.Get<ui::Label>(L"LName").Caption(), L"Morvane 3.0");
    EXPECT_EQ(about.Get<ui::Label>(L"Lurl").Caption(), MORVANE_HOMEPAGE_ADDRESS);
    EXPECT_EQ(about.Get<ui::Label>(L"Lemail").Caption(), MORVANE_SUPPORT_ADDRESS);
    EXPECT_EQ(about.Get<ui::Button>(L"BtnClose").Caption(), L"Close");
    EXPECT_EQ(about.Get<ui::Label>(L"Lurl").TextColor(), RGB(0, 0, 255));
    EXPECT_TRUE(about.Get<ui::Label>(L"Lemail").ShowsHandCursor());
}

// The links' colour and hand cursor reach the system through the form's window,
// as the label's answer to the messages the form hands it.
TEST_F(MainWindowTest, TheLinksAnswerTheirColourAndCursorThroughTheForm)
{
    AboutWindow about(world.App(), world.Platform(), form->Handle());
    // A memory DC is enough: nothing is painted, and the answer is read back from the DC's text
    // colour.
    const HDC dc = ::CreateCompatibleDC(nullptr);
    // The DC starts with a colour that no label uses. A label that left the DC alone would give
    // back RGB(1, 2, 3), so LName's black below proves an answer too.
    const auto colourOf = [&](const wchar_t* label) {
        ::SetTextColor(dc, RGB(1, 2, 3));
        ::SendMessageW(about.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                       reinterpret_cast<LPARAM>(about.Get<ui::Label>(label).Handle()));
        return ::GetTextColor(dc);
    };
    EXPECT_EQ(colourOf(L"Lurl"), RGB(0, 0, 255));
    EXPECT_EQ(colourOf(L"Lemail"), RGB(0, 0, 255));
    EXPECT_EQ(colourOf(L"LName"), RGB(0, 0, 0));
    ::DeleteDC(dc);

    // A nonzero result to WM_SETCURSOR says that the cursor has been set. Zero leaves the choice
    // to the system, as LName and the button must.
    const auto setsCursor = [&](HWND over) {
        return ::SendMessageW(about.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(over),
                              MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)) != FALSE;
    };
    EXPECT_TRUE(setsCursor(about.Get<ui::Label>(L"Lurl").Handle()));
    EXPECT_FALSE(setsCursor(about.Get<ui::Label>(L"LName").Handle()));
    EXPECT_FALSE(setsCursor(about.Get<ui::Button>(L"BtnClose").Handle()));
}

// A combo box's edit field and drop-down list sit inside the box, the box in a
// panel: their colour messages still reach the box.
TEST_F(MainWindowTest, AComboBoxAnswersForItsFieldAndList)
{
    auto& hour = Get<ui::ComboBox>(L"CBHour");
    // GetComboBoxInfo fails unless the structure's size is filled in first.
    COMBOBOXINFO info{sizeof info};
    ASSERT_TRUE(::GetComboBoxInfo(hour.Handle(), &info));
    EXPECT_EQ(form->ControlFor(info.hwndItem), &hour);
    EXPECT_EQ(form->ControlFor(info.hwndList), &hour);
    const HDC dc = ::CreateCompatibleDC(nullptr);
    // The edit field and the list ask with different messages, so each window is paired with its
    // own.
    for (const auto& [message, window] :
         {std::pair{WM_CTLCOLOREDIT, info.hwndItem}, std::pair{WM_CTLCOLORLISTBOX, info.hwndList}}) {
        ::SetTextColor(dc, RGB(1, 2, 3));
        const LRESULT brush = ::SendMessageW(Get<ui::Panel>(L"TntPanel1").Handle(), message,
                                             reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window));
        // GetSysColorBrush returns the system's own shared brush, so the handles can be compared,
        // and it must not be deleted.
        EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), ::GetSysColorBrush(COLOR_WINDOW)) << message;
        EXPECT_EQ(::GetTextColor(dc), RGB(0, 0, 0)) << message;
    }
    ::DeleteDC(dc);
}

TEST_F(MainWindowTest, AboutIsModalAndASecondRequestDoesNothing)
{
    AboutWindow about(world.App(), world.Platform(), form->Handle());
    ::ShowWindow(form->Handle(), SW_SHOW);
    const UINT aboutCommand = Get<ui::MenuItem>(L"NAbout").CommandId();
    const UINT trayCommand = Get<ui::MenuItem>(L"NNAbout").CommandId();
    // Queued for the About window's own loop: a second request while it shows,
    // a look at the main window, then the Close button.
    bool mainDisabledMeanwhile = false;
    auto& close = about.Get<ui::Button>(L"BtnClose");
    // The button's own handler is copied into the lambda before being replaced, then called after
    // the look at the main window. Without that call the modal loop would not end and the test
    // would hang.
    close.OnClick = [&, closeWindow = close.OnClick] {
        mainDisabledMeanwhile = !::IsWindowEnabled(form->Handle());
        closeWindow();
    };
    ::PostMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(trayCommand, 0), 0);
    ::PostMessageW(about.Get<ui::Button>(L"BtnClose").Handle(), BM_CLICK, 0, 0);
    ::SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(aboutCommand, 0), 0);
    // The SendMessage above returns after the About window's loop has ended, so these lines see
    // the state after closing: the posted second request is done, and the main window is enabled
    // again.
    EXPECT_FALSE(about.IsShowing());
    EXPECT_TRUE(mainDisabledMeanwhile);
    EXPECT_TRUE(::IsWindowEnabled(form->Handle()));
    EXPECT_TRUE(world.dialogs.boxes.empty());
}
