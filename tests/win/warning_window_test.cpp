// The warning window: it shows over everything without taking the focus from
// the field the user types in, counts down in words, and each way out of it
// reaches the main window's handler.

#include "app/operation_texts.h"
#include "app/warning_window.h"
#include "common/app_error.h"
#include "window_fixture.h"

namespace {

class WarningWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        warn = std::make_unique<WarningWindow>(world.App(), world.Platform(), form->Handle());
        ::ShowWindow(form->Handle(), SW_SHOW);
        ::SetForegroundWindow(form->Handle());
        Get<ui::ComboBox>(L"CBHour").SetFocus();
        Pump();
    }
    void TearDown() override
    {
        warn.reset();
        MainWindowTest::TearDown();
    }
    std::wstring Message() const { return warn->Get<ui::Label>(L"LWarn").Caption(); }
    // Where the user is typing, as before the warning came up.
    void ExpectUserUndisturbed()
    {
        EXPECT_EQ(::GetForegroundWindow(), form->Handle());
        EXPECT_EQ(::GetActiveWindow(), form->Handle());
        EXPECT_EQ(::GetFocus(), Get<ui::ComboBox>(L"CBHour").EditHandle());
    }

    std::unique_ptr<WarningWindow> warn;
};

}  // namespace

TEST_F(WarningWindowTest, ShowsOnTopInTheCornerWithoutTakingTheFocus)
{
    ASSERT_EQ(::GetFocus(), Get<ui::ComboBox>(L"CBHour").EditHandle());
    EXPECT_FALSE(warn->IsShowing());
    EXPECT_EQ(::GetWindow(warn->Handle(), GW_OWNER), form->Handle());

    warn->ShowCountdown(L"Shutdown in 45 seconds");
    Pump();
    EXPECT_TRUE(warn->IsShowing());
    ExpectUserUndisturbed();
    const auto exStyle = ::GetWindowLongPtrW(warn->Handle(), GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(exStyle & WS_EX_NOACTIVATE);
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);

    // Just inside the bottom-right corner of the work area.
    RECT work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT rc;
    ::GetWindowRect(warn->Handle(), &rc);
    for (const LONG gap : {work.right - rc.right, work.bottom - rc.bottom}) {
        EXPECT_GT(gap, 0);
        EXPECT_LT(gap, 40);
    }
    EXPECT_EQ(work.right - rc.right, work.bottom - rc.bottom);

    // Another beat changes the text only: a window the user moved stays put.
    ::SetWindowPos(warn->Handle(), nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    warn->ShowCountdown(L"Shutdown in 44 seconds");
    Pump();
    EXPECT_EQ(Message(), L"Shutdown in 44 seconds");
    ::GetWindowRect(warn->Handle(), &rc);
    EXPECT_EQ(rc.left, 100);
    EXPECT_EQ(rc.top, 100);
    ExpectUserUndisturbed();

    warn->Dismiss();
    EXPECT_FALSE(warn->IsShowing());
    // Shown again, it is back in the corner.
    warn->ShowCountdown(L"Shutdown in 30 seconds");
    ::GetWindowRect(warn->Handle(), &rc);
    EXPECT_EQ(work.right - rc.right, work.bottom - rc.bottom);
}

TEST_F(WarningWindowTest, CountsDownInWords)
{
    const struct {
        const wchar_t* operation;
        int seconds;
        const wchar_t* text;
    } cases[] = {
        {L"Shutdown", 45, L"Shutdown in 45 seconds"},
        {L"Restart", 2, L"Restart in 2 seconds"},
        {L"Log Off", 1, L"Log Off in 1 second"},
        {L"Hibernation", 0, L"Hibernation now"},
    };
    // The label takes the width of each text: nothing is cut, nothing left over.
    const HWND label = warn->Get<ui::Label>(L"LWarn").Handle();
    for (const auto& c : cases) {
        warn->ShowCountdown(WarningText(c.operation, c.seconds, morvane::EnglishTexts()));
        EXPECT_EQ(Message(), c.text);
        const HDC dc = ::GetDC(label);
        const HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)));
        SIZE text{};
        ::GetTextExtentPoint32W(dc, c.text, static_cast<int>(wcslen(c.text)), &text);
        ::SelectObject(dc, previous);
        ::ReleaseDC(label, dc);
        RECT client;
        ::GetClientRect(label, &client);
        EXPECT_NEAR(client.right, text.cx, 1) << std::string(c.text, c.text + wcslen(c.text)).c_str();
    }
}

// A click must not move the focus either: the system's button focuses itself
// when pressed, and that activates the window.
TEST_F(WarningWindowTest, EachButtonAnswersAClickAndHidesTheWindow)
{
    std::vector<std::wstring> answers;
    warn->onPostpone = [&] { answers.push_back(L"postpone"); };
    warn->onCancel = [&] { answers.push_back(L"cancel"); };
    warn->onDoItNow = [&] { answers.push_back(L"now"); };
    warn->onClosed = [&] { answers.push_back(L"closed"); };

    const std::pair<const wchar_t*, const wchar_t*> buttons[] = {{L"BPostpone", L"postpone"},
                                                                 {L"BCancel", L"cancel"},
                                                                 {L"BDoItNow", L"now"}};
    for (const auto& [button, answer] : buttons) {
        SCOPED_TRACE(std::string(answer, answer + wcslen(answer)));
        answers.clear();
        warn->ShowCountdown(L"Shutdown in 45 seconds");
        Pump();
        ::SendMessageW(warn->Get<ui::Button>(button).Handle(), BM_CLICK, 0, 0);
        Pump();
        EXPECT_EQ(answers, std::vector<std::wstring>{answer});
        EXPECT_FALSE(warn->IsShowing());
        ExpectUserUndisturbed();
        EXPECT_EQ(::GetCapture(), nullptr);
    }

    // A press released off the button is no click.
    answers.clear();
    warn->ShowCountdown(L"Shutdown in 45 seconds");
    const HWND cancel = warn->Get<ui::Button>(L"BCancel").Handle();
    ::SendMessageW(cancel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageW(cancel, WM_LBUTTONUP, 0, MAKELPARAM(5, 500));
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(warn->IsShowing());
    ExpectUserUndisturbed();

    // The close box hides the window; the window is kept for the next warning.
    ::SendMessageW(warn->Handle(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(answers, std::vector<std::wstring>{L"closed"});
    EXPECT_FALSE(warn->IsShowing());
    EXPECT_TRUE(::IsWindow(warn->Handle()));

    // Dismissed by the program, it runs no callback.
    answers.clear();
    warn->ShowCountdown(L"Shutdown in 45 seconds");
    warn->Dismiss();
    EXPECT_FALSE(warn->IsShowing());
    EXPECT_TRUE(answers.empty());
}

// Through the one error path, not a window that silently is not there.
TEST_F(MainWindowTest, AWindowThatCannotBeMadeIsReported)
{
    const size_t open = world.App().Forms().size();
    try {
        WarningWindow orphan(world.App(), world.Platform(), reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7654321)));
        ADD_FAILURE() << "made";
    } catch (const morvane::AppError& error) {
        EXPECT_EQ(error.Message().rfind(L"System Error.  Code: 1400.", 0), 0u);
    }
    EXPECT_EQ(world.App().Forms().size(), open);
}
