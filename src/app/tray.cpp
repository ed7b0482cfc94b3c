// Living in the notification area: closing or minimizing hides the window, the
// tray icon brings it back, opens the tray menu and tells whether a task runs.

#include "app/main_window.h"
#include "win32/application.h"
#include "win32/world.h"

void TFmain::ShowTrayBalloon(UINT timeoutMs, const std::wstring& title, const std::wstring& text)
{
    TrayIcon1->balloonTimeout = timeoutMs;
    TrayIcon1->balloonTitle = title;
    TrayIcon1->balloonFlags = NIIF_INFO;
    TrayIcon1->balloonHint = text;
    TrayIcon1->ShowBalloonHint();
}

void TFmain::HideToTray()
{
    ::ShowWindow(Handle(), SW_HIDE);
    ShowTrayBalloon(500, L"Morvane is running\uFF1A",
                    L"Morvane will continue to operate in order to implement your shutdown tasks!");
}

void TFmain::ShowFromTray()
{
    if (std::exchange(minimizedStart_, false) || ::IsIconic(Handle())) {
        // Still minimized from a minimized start: a taskbar button, not activated.
        ::ShowWindow(Handle(), SW_SHOWMINNOACTIVE);
        return;
    }
    ::ShowWindow(Handle(), SW_SHOW);
    ::SetForegroundWindow(Handle());
    ::BringWindowToTop(Handle());
}

void TFmain::TrayIcon1Click()
{
    if (!IsShowing())
        TntPopupMenu1->Popup(ui::TheWorld().CursorPos(), TrayIcon1->WindowHandle());
}

void TFmain::TrayIcon1DblClick() { ShowFromTray(); }

void TFmain::NNShowWindowClick() { ShowFromTray(); }

void TFmain::TrayIcon1MouseMove()
{
    if (NStart->IsChecked())
        TrayIcon1->SetHint(L"Morvane(Start)");
    if (NStop->IsChecked())
        TrayIcon1->SetHint(L"Morvane(Stop)");
}

// No question, also with a task armed: the task is dropped.
void TFmain::NExitClick() { ui::App().Terminate(); }

void TFmain::NNExitClick() { ui::App().Terminate(); }
