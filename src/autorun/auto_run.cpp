// "Auto Run": a shortcut to the program in the user's Startup folder. Its
// existence is the setting; nothing else records it.

#include <windows.h>

#include "app/main_window.h"
#include "autorun/shortcut.h"
#include "settings/exe_base_name.h"
#include "settings/program_folders.h"
#include "win32/application.h"
#include "win32/program_files.h"
#include "win32/world.h"

std::wstring TFmain::AutoRunShortcutPath()
{
    return StartupFolder() + morvane::ExeBaseName(ui::TheWorld().ExecutablePath()) + L".lnk";
}

bool TFmain::AutoRunShortcutExists() { return ui::IsFile(AutoRunShortcutPath()); }

void TFmain::SwitchAutoRun(ui::MenuItem* picked, ui::MenuItem* twin, const std::wstring& arguments)
{
    picked->SetIsChecked(!picked->IsChecked());
    twin->SetIsChecked(picked->IsChecked());
    if (picked->IsChecked())
        CreateShortcut(ui::TheWorld().ExecutablePath(), arguments, AutoRunShortcutPath(), ui::App().Title());
    else if (AutoRunShortcutExists())
        ::DeleteFileW(AutoRunShortcutPath().c_str());
}

// From the main menu the program starts in the tray at logon; from the tray
// menu it starts with its window.
void TFmain::NAutoRunClick() { SwitchAutoRun(NAutoRun, NNAutoRun, L" -s"); }

void TFmain::NNAutoRunClick() { SwitchAutoRun(NNAutoRun, NAutoRun, L""); }
