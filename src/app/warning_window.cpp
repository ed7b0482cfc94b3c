#include "app/warning_window.h"

#include <utility>

#include "win32/window_hook.h"

namespace {

constexpr int kCornerMargin = 12;  // 96-dpi units from the work area's edges

ui::FormStyle WarningWindowStyle(HWND owner)
{
    ui::FormStyle style;
    style.owner = owner;
    // A close box but no resizing; a tool window has no taskbar button and no
    // place in Alt+Tab, and a no-activate window takes neither the focus nor
    // the foreground, even when clicked.
    style.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    style.exStyle = WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
    style.clientWidth = 340;
    style.clientHeight = 100;
    style.fontHeight = -11;
    // About's modal loop leaves it working: a task still counts down meanwhile.
    style.usableOverModal = true;
    return style;
}

constexpr ui::FontSpec kMessageFont{.height = -12, .weight = FW_BOLD};

bool PointInClient(HWND window, LPARAM lp)
{
    RECT client;
    ::GetClientRect(window, &client);
    const POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    return ::PtInRect(&client, at) != FALSE;
}

// The system's push button focuses itself when pressed, and focusing a control
// activates its window: the press is tracked here instead, with the capture,
// and the click is reported as the button would report it.
LRESULT NoFocusButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, void*, const ui::NextProc& next)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ::SetCapture(hwnd);
        ::SendMessageW(hwnd, BM_SETSTATE, TRUE, 0);
        return 0;
    case WM_MOUSEMOVE:
        // Dragged off the button it springs back, and a release there clicks nothing.
        if (::GetCapture() == hwnd)
            ::SendMessageW(hwnd, BM_SETSTATE, PointInClient(hwnd, lp), 0);
        return 0;
    case WM_LBUTTONUP: {
        if (::GetCapture() != hwnd)
            return 0;
        const bool inside = PointInClient(hwnd, lp);
        ::ReleaseCapture();
        if (inside)
            ::SendMessageW(::GetParent(hwnd), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hwnd), BN_CLICKED),
                           reinterpret_cast<LPARAM>(hwnd));
        return 0;
    }
    case WM_CAPTURECHANGED:
        ::SendMessageW(hwnd, BM_SETSTATE, FALSE, 0);
        break;
    default:
        break;
    }
    return next(hwnd, msg, wp, lp);
}

}  // namespace

WarningWindow::WarningWindow(ui::Application& app, const ui::Platform& platform, HWND owner)
    : ui::Form(app, platform, L"FWarn", L"Morvane", WarningWindowStyle(owner))
{
    using ui::DesignRect;
    messageFont_.Reset(ui::CreateScaledFont(kMessageFont, Dpi()));
    message_ = &Add<ui::Label>(L"LWarn", nullptr, DesignRect{12, 18, 316, 16}, L"");
    message_->SetOwnFont(messageFont_.Get());
    more_ = &Add<ui::Label>(L"LWarnMore", nullptr, DesignRect{12, 40, 316, 13}, L"");

    const struct {
        const wchar_t* name;
        DesignRect bounds;
        const wchar_t* caption;
        std::function<void()> WarningWindow::*callback;
    } buttons[] = {
        {L"BPostpone", {10, 62, 140, 26}, L"Postpone 10 Minutes", &WarningWindow::onPostpone},
        {L"BCancel", {156, 62, 76, 26}, L"Cancel", &WarningWindow::onCancel},
        {L"BDoItNow", {238, 62, 92, 26}, L"Do It Now", &WarningWindow::onDoItNow},
    };
    for (const auto& b : buttons) {
        auto& button = Add<ui::Button>(b.name, nullptr, b.bounds, b.caption);
        button.OnClick = [this, callback = b.callback] { Answer(this->*callback); };
        ui::HookWindow(button.Handle(), NoFocusButtonProc, nullptr);
    }
}

// The message is bold, a face the system does not always link to another for
// letters it lacks: its font is one that has the letters of the window's
// language, which the buttons' captions are in.
void WarningWindow::RescaleOwnResources()
{
    std::wstring texts;
    for (const wchar_t* name : {L"BPostpone", L"BCancel", L"BDoItNow"})
        texts += Get<ui::Button>(name).Caption();
    // The label lets go of the old font before it is deleted.
    ui::UniqueFont old(messageFont_.Release());
    messageFont_.Reset(ui::CreateScaledFontFor(kMessageFont, Dpi(), texts));
    message_->SetOwnFont(messageFont_.Get());
}

void WarningWindow::TextsTranslated() { RescaleOwnResources(); }

void WarningWindow::ShowCountdown(const std::wstring& text)
{
    hidePending_ = false;
    const size_t lineEnd = text.find(L'\n');
    message_->SetCaption(notice_.empty() ? text.substr(0, lineEnd) : notice_);
    more_->SetCaption(lineEnd == std::wstring::npos ? L"" : text.substr(lineEnd + 1));
    if (IsShowing())
        return;
    PlaceInCorner();
    ::ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    // It takes no focus, so a screen reader would not notice it otherwise:
    // announced as an alert, its text is read out.
    ::NotifyWinEvent(EVENT_SYSTEM_ALERT, Handle(), OBJID_CLIENT, CHILDID_SELF);
}

void WarningWindow::SetNotice(std::wstring text)
{
    notice_ = std::move(text);
    if (notice_.empty())
        return;
    message_->SetCaption(notice_);
    hidePending_ = false;  // left to be read
}

void WarningWindow::Dismiss()
{
    notice_.clear();
    if (answering_) {
        hidePending_ = true;
        return;
    }
    hidePending_ = false;
    ::ShowWindow(Handle(), SW_HIDE);
}

// Bottom right of the primary work area, clear of the taskbar and its
// notification area, where such notices are expected.
void WarningWindow::PlaceInCorner()
{
    RECT work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT window;
    ::GetWindowRect(Handle(), &window);
    const int margin = Scale(kCornerMargin);
    ::SetWindowPos(Handle(), HWND_TOPMOST, work.right - (window.right - window.left) - margin,
                   work.bottom - (window.bottom - window.top) - margin, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void WarningWindow::Answer(const std::function<void()>& callback)
{
    if (!IsShowing() || hidePending_)
        return;
    // Going, unless the callback shows the window again or leaves a notice.
    hidePending_ = true;
    answering_ = true;
    const auto finish = [this] {
        answering_ = false;
        if (hidePending_)
            ::PostMessageW(Handle(), kHideMessage, 0, 0);
    };
    try {
        if (callback)
            callback();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

LRESULT WarningWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case kHideMessage:
        // Unless it was shown again since.
        if (hidePending_)
            Dismiss();
        return 0;
    case WM_MOUSEACTIVATE:
        // Said outright: not every system reads WS_EX_NOACTIVATE on a click.
        return MA_NOACTIVATE;
    case WM_CLOSE:
        // Kept for the next warning.
        Answer(onClosed);
        return 0;
    default:
        return Form::WindowProc(msg, wp, lp);
    }
}
