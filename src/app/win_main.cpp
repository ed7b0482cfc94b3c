// The program entry: the command line, the one running copy, the windows and
// the message loop.

#include <windows.h>
#include <shellapi.h>

#include "app/main_window.h"
#include "app/single_instance.h"
#include "schedule/command_line.h"
#include "win32/application.h"
#include "win32/dpi.h"

namespace {

std::vector<std::wstring> Arguments()
{
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::wstring> list;
    for (int i = 1; arguments && i < count; ++i)
        list.emplace_back(arguments[i]);
    ::LocalFree(arguments);
    return list;
}

bool IsMinimizedShow(int showCommand)
{
    return showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE;
}

// The usage, with what was wrong first; the program then ends with code 2 and
// touches nothing.
int ShowUsage(const ui::Platform& platform, const std::wstring& error)
{
    platform.dialogs.ShowMessageBox(nullptr, morvane::UsageText(error), L"Morvane",
                                    MB_OK | (error.empty() ? MB_ICONINFORMATION : MB_ICONERROR));
    return 2;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand)
{
    auto& app = ui::App();
    app.SetTitle(L"Morvane");
    const ui::Platform& platform = ui::RealPlatform();

    const std::vector<std::wstring> arguments = Arguments();
    const morvane::ParsedCommandLine parsed = morvane::ParseCommandLine(arguments);
    if (!parsed.error.empty() || parsed.command.usage)
        return ShowUsage(platform, parsed.error);

    SingleInstance instance(platform.shell.ExecutablePath());
    if (!instance.IsFirst()) {
        instance.HandOver(arguments);
        return 0;
    }
    // Nothing runs that could be stopped.
    if (parsed.command.cancel)
        return 0;

    // Laid out for the DPI of the display the program starts on.
    ui::SetLayoutDpi(ui::SystemDpi());
    int code = 0;
    ui::ReportErrors(platform.dialogs, [&] {
        // The main window is created first, so it is the application's main window
        // and carries the taskbar button itself. Its start-up runs in here; it
        // makes the About and warning windows when they are first needed.
        MainWindow mainWindow(platform);
        // A shortcut set to run minimized starts in the tray like "-s".
        if (IsMinimizedShow(showCommand))
            mainWindow.StartMinimized();
        mainWindow.CarryOut(parsed.command);
        instance.Publish(mainWindow.Handle());
        code = app.Run(showCommand);
    });
    return code;
}
