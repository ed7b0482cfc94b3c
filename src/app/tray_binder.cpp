// Living in the notification area: closing or minimizing hides the window, the
// tray icon brings it back, opens the tray menu and tells whether a task runs.

#include "app/tray_binder.h"

#include <utility>

TrayBinder::TrayBinder(ui::Form& window, const morvane::TextCatalogue& texts, ui::TrayIcon& icon,
                       morvane::Choice<RunMark>& running, ui::MenuItem& startItem, ui::MenuItem& stopItem)
    : window_(window), texts_(texts), icon_(icon), running_(running)
{
    icon_.OnClick = [this] { Clicked(); };
    icon_.OnDblClick = [this] { ShowWindow(); };
    icon_.OnMouseMove = [this] { ShowHint(); };
    running_.Subscribe([&startItem, &stopItem](const std::optional<RunMark>& now) {
        startItem.SetIsChecked(now == RunMark::Started);
        stopItem.SetIsChecked(now == RunMark::Stopped);
    });
}

void TrayBinder::ShowBalloon(UINT timeoutMs, const std::wstring& title, const std::wstring& text)
{
    icon_.balloonTimeout = timeoutMs;
    icon_.balloonTitle = title;
    icon_.balloonFlags = NIIF_INFO;
    icon_.balloonHint = text;
    icon_.ShowBalloonHint();
}

void TrayBinder::HideWindow()
{
    // WM_SHOWWINDOW tells the tick: unseen, the status text needs none of its own.
    ::ShowWindow(window_.Handle(), SW_HIDE);
    ShowBalloon(500, texts_(morvane::Text::RunningTitle), texts_(morvane::Text::Running));
}

void TrayBinder::ShowWindow(bool restore)
{
    const HWND handle = window_.Handle();
    window_.PlaceForFirstShow();
    // WM_SHOWWINDOW brings the text left alone while hidden up to date, and the
    // ticks back.
    const bool minimized = std::exchange(minimizedStart_, false) || ::IsIconic(handle);
    if (minimized && !restore) {
        // Still minimized from a minimized start: a taskbar button, not activated.
        ::ShowWindow(handle, SW_SHOWMINNOACTIVE);
        return;
    }
    ::ShowWindow(handle, minimized ? SW_RESTORE : SW_SHOW);
    ::SetForegroundWindow(handle);
    ::BringWindowToTop(handle);
}

void TrayBinder::TellStarted()
{
    ShowBalloon(1000, texts_(morvane::Text::TaskBeginTitle), texts_(morvane::Text::TaskBegin));
    icon_.SetHint(texts_(morvane::Text::TrayStarted));
}

void TrayBinder::TellStopped()
{
    ShowBalloon(1000, texts_(morvane::Text::TaskStopTitle), texts_(morvane::Text::TaskStop));
    icon_.SetHint(scheduleTip_.empty() ? texts_(morvane::Text::TrayStopped) : scheduleTip_);
}

void TrayBinder::SetScheduleTip(std::wstring tip)
{
    if (tip == scheduleTip_)
        return;
    const bool dropped = tip.empty();
    scheduleTip_ = std::move(tip);
    if (running_.Holds(RunMark::Started))
        return;
    if (dropped)
        icon_.SetHint(running_.Holds(RunMark::Stopped) ? texts_(morvane::Text::TrayStopped) : L"Morvane");
    else
        icon_.SetHint(scheduleTip_);
}

// A left click opens the menu only while the window is hidden.
void TrayBinder::Clicked()
{
    if (!window_.IsShowing())
        icon_.ShowPopupMenu();
}

// Before the first Start or Stop the icon keeps the hint it has, unless the
// schedule has something to say.
void TrayBinder::ShowHint()
{
    if (running_.Holds(RunMark::Started))
        icon_.SetHint(texts_(morvane::Text::TrayStarted));
    else if (!scheduleTip_.empty())
        icon_.SetHint(scheduleTip_);
    else if (running_.Holds(RunMark::Stopped))
        icon_.SetHint(texts_(morvane::Text::TrayStopped));
}
