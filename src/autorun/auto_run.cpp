/*
 * Turns starting at logon on and off by writing or deleting one shortcut file, whose path is
 * worked out afresh on each call, so no state is kept here.
 */
#include "autorun/auto_run.h"

#include "autorun/shortcut.h"
#include "common/app_error.h"
#include "settings/program_folders.h"
#include "win32/file_kinds.h"

std::wstring AutoRun::ShortcutPath() const
{
    const ProgramFolders folders(shell_);
    return folders.Startup() + folders.ExeBaseName() + L".lnk";
}

bool AutoRun::IsOn() const { return ui::IsFile(ShortcutPath()); }

void AutoRun::SwitchOn(const std::wstring& arguments, const std::wstring& description) const
{
    CreateShortcut(shell_.ExecutablePath(), arguments, ShortcutPath(), description);
}

void AutoRun::SwitchOff() const
{
    // With no shortcut there, switching off does nothing and succeeds.
    if (IsOn() && !shell_.DeleteFile(ShortcutPath()))
        throw morvane::AppError(L"Unable to delete the shortcut " + ShortcutPath(), L"ShortcutUndeletable",
                                {{L"path", ShortcutPath()}});
}
