// The program entry.

#include <windows.h>

#include "about/about_window.h"
#include "app/main_window.h"
#include "win32/application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand)
{
    auto& app = ui::App();
    app.SetTitle(L"Morvane");
    int code = 0;
    ui::Guarded([&] {
        // The main window is created first, so it is the application's main window
        // and carries the taskbar button itself.
        TFmain Fmain;
        TFAbout FAbout;
        code = app.Run(showCommand);
    });
    return code;
}
