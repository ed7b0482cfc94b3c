// Living in the notification area: closing or minimizing hides the window, the
// tray icon brings it back, opens the tray menu and tells whether a task runs.

#include "app/main_window.h"

void MainWindow::ShowTrayBalloon(UINT timeoutMs, const std::wstring& title, const std::wstring& text)
{
    trayIcon_->balloonTimeout = timeoutMs;
    trayIcon_->balloonTitle = title;
    trayIcon_->balloonFlags = NIIF_INFO;
    trayIcon_->balloonHint = text;
    trayIcon_->ShowBalloonHint();
}

void MainWindow::HideToTray()
{
    // WM_SHOWWINDOW tells the tick: unseen, the status text needs none of its own.
    ::ShowWindow(Handle(), SW_HIDE);
    ShowTrayBalloon(500, L"Morvane is running\uFF1A",
                    L"Morvane will continue to operate in order to implement your shutdown tasks!");
}

void MainWindow::ShowFromTray(bool restore)
{
    PlaceForFirstShow();
    // WM_SHOWWINDOW brings the text left alone while hidden up to date, and the
    // ticks back.
    const bool minimized = std::exchange(minimizedStart_, false) || ::IsIconic(Handle());
    if (minimized && !restore) {
        // Still minimized from a minimized start: a taskbar button, not activated.
        ::ShowWindow(Handle(), SW_SHOWMINNOACTIVE);
        return;
    }
    ::ShowWindow(Handle(), minimized ? SW_RESTORE : SW_SHOW);
    ::SetForegroundWindow(Handle());
    ::BringWindowToTop(Handle());
}

// A left click opens the menu only while the window is hidden.
void MainWindow::TrayIconClicked()
{
    if (!IsShowing())
        trayIcon_->ShowPopupMenu();
}

void MainWindow::ShowTrayHint()
{
    if (startItem_->IsChecked())
        trayIcon_->SetHint(L"Morvane(Start)");
    if (stopItem_->IsChecked())
        trayIcon_->SetHint(L"Morvane(Stop)");
}
