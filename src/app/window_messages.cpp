// The main window's own messages: minimize and close hide it to the tray, a close
// request from outside ends the program, and when Windows ends the session the
// program saves and goes at once. TntFormDestroy is the shut-down they share with
// the end of the message loop.

#include "app/main_window.h"
#include "win32/application.h"
#include "win32/world.h"

void TFmain::TntFormDestroy()
{
    if (std::exchange(destroyed_, true))
        return;
    // A failed save is reported and the icon then goes with its component.
    SaveSettings();
    TrayIcon1->SetVisible(false);
}

// The main window never refuses to close and asks nothing.
bool TFmain::TntFormCloseQuery() { return true; }

LRESULT TFmain::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_SYSCOMMAND:
        // The whole value: a minimize or close hides to the tray, every other
        // command (the monitor-power one included) goes to the default handling.
        if (wp == SC_MINIMIZE || wp == SC_CLOSE) {
            HideToTray();
            return 0;
        }
        return Form::WindowProc(msg, wp, lp);
    case WM_CLOSE:
        // A close request from outside the program ends it like "Exit".
        if (TntFormCloseQuery())
            ui::App().Terminate();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wp) {
            // Windows may end the process as soon as this returns.
            ui::Guarded([this] { TntFormDestroy(); });
            ui::TheWorld().ExitProcess(0);
        }
        return 0;
    default:
        return Form::WindowProc(msg, wp, lp);
    }
}
