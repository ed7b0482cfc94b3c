// The program entry: the command line, the one running copy, the windows and
// the message loop.

#include <windows.h>
#include <shellapi.h>

#include <optional>

#include "app/command_request.h"
#include "app/main_window.h"
#include "app/single_instance.h"
#include "schedule/command_line.h"
#include "win32/application.h"
#include "win32/dpi.h"

#if defined(__GLIBCXX__)
#include <cstdlib>

// The C++ library's own answer to an exception nobody caught prints the
// exception's demangled type on the standard error, which a windowed program
// does not have, before it aborts; its demangler alone was close to a tenth of
// the exe. Aborting is all that remains of it here.
namespace __gnu_cxx {
void __verbose_terminate_handler()  // NOLINT(bugprone-reserved-identifier,readability-identifier-naming)
{
    std::abort();
}
}  // namespace __gnu_cxx
#endif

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
int ShowUsage(const ui::Platform& platform, const std::wstring& error, const morvane::TextCatalogue& texts)
{
    platform.dialogs.ShowMessageBox(nullptr, morvane::UsageText(error, texts), L"Morvane",
                                    MB_OK | (error.empty() ? MB_ICONINFORMATION : MB_ICONERROR));
    return morvane::kExitUsage;
}

// A start that ends before its window is made says why, and the script that
// started it reads the code.
int EndWith(const ui::Application& app, const ui::Platform& platform, int exitCode, const std::wstring& message)
{
    if (!message.empty())
        ui::ShowErrorBox(app, platform.dialogs, message);
    return exitCode;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand)
{
    // The program's one application: every window is made in it.
    ui::Application app;
    app.SetTitle(L"Morvane");
    const ui::Platform& platform = ui::RealPlatform();

    const std::vector<std::wstring> arguments = Arguments();
    // A start that ends before its window is made speaks as the window would;
    // the files are read for it only then, a start that goes on reads them once.
    std::optional<morvane::TextCatalogue> stored;
    const auto texts = [&]() -> const morvane::TextCatalogue& {
        if (!stored)
            stored = StoredLanguageTexts(platform);
        return *stored;
    };
    morvane::ParsedCommandLine parsed = morvane::ParseCommandLine(arguments);
    if (!parsed.error.empty() || parsed.command.usage) {
        parsed = morvane::ParseCommandLine(arguments, texts());
        return ShowUsage(platform, parsed.error, texts());
    }

    SingleInstance instance(SingleInstance::KeyOf(platform.shell));
    if (instance.GetRole() == SingleInstance::Role::ShutOut)
        return EndWith(app, platform, morvane::kExitNotReached, texts()(morvane::Text::ShutOut));
    if (instance.GetRole() == SingleInstance::Role::Second) {
        const SingleInstance::HandOverResult result = instance.HandOver(arguments);
        // Unless the running copy went meanwhile: then this one starts as the first.
        if (result.status != SingleInstance::HandOverStatus::TookOver) {
            const auto end = SingleInstance::EndOf(result, texts());
            return EndWith(app, platform, end.exitCode, end.message);
        }
    }
    // Nothing runs that could be stopped.
    if (parsed.command.cancel)
        return morvane::kExitDone;
    // Refused before the window reads or writes anything.
    if (std::wstring refusal = RefusalOn(platform, parsed.command, morvane::EnglishTexts()); !refusal.empty()) {
        // Asked again in the stored language; a program started meanwhile
        // does not make the refusal go.
        if (std::wstring said = RefusalOn(platform, parsed.command, texts()); !said.empty())
            refusal = std::move(said);
        return EndWith(app, platform, morvane::kExitRefused, refusal);
    }

    // Laid out for the DPI of the display the program starts on.
    app.SetStartDpi(ui::DpiScale(ui::SystemDpi()));
    int code = 0;
    ui::ReportErrors(app, platform.dialogs, [&] {
        // The main window is created first, so it is the application's main window
        // and carries the taskbar button itself. Its start-up runs in here; it
        // makes the About and warning windows when they are first needed.
        MainWindow mainWindow(app, platform);
        // A shortcut set to run minimized starts in the tray like "-s".
        if (IsMinimizedShow(showCommand))
            mainWindow.StartMinimized();
        mainWindow.CarryOut(parsed.command);
        instance.Publish(mainWindow.Handle());
        code = app.Run(showCommand);
        instance.MarkEnding();
    });
    return code;
}
