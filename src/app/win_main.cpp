// The program entry.

#include <windows.h>
#include <shellapi.h>

#include "about/about_window.h"
#include "app/main_window.h"
#include "app/warning_window.h"
#include "win32/application.h"
#include "win32/dpi.h"

namespace {

std::wstring FirstArgument()
{
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::wstring first = arguments && count > 1 ? arguments[1] : L"";
    ::LocalFree(arguments);
    return first;
}

bool IsMinimizedShow(int showCommand)
{
    return showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand)
{
    auto& app = ui::App();
    app.SetTitle(L"Morvane");
    // Laid out for the DPI of the display the program starts on.
    ui::SetLayoutDpi(ui::SystemDpi());
    app.SetFirstArgument(FirstArgument());
    int code = 0;
    const ui::Platform& platform = ui::RealPlatform();
    ui::ReportErrors(platform.dialogs, [&] {
        // The main window is created first, so it is the application's main window
        // and carries the taskbar button itself. Its start-up runs in here.
        MainWindow mainWindow(platform);
        AboutWindow aboutWindow(platform, mainWindow.Handle());
        WarningWindow warningWindow(platform, mainWindow.Handle());
        // A shortcut set to run minimized starts in the tray like "-s".
        if (IsMinimizedShow(showCommand))
            mainWindow.StartMinimized();
        code = app.Run(showCommand);
    });
    return code;
}
