// The main window's end: at the close of the message loop, or when Windows ends
// the user's session and the program must go at once.

#include "app/main_window.h"
#include "win32/application.h"
#include "win32/world.h"

void TFmain::TntFormDestroy()
{
    if (std::exchange(destroyed_, true))
        return;
    TrayIcon1->SetVisible(false);
}

LRESULT TFmain::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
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
