/*
 * Builds the program's folder paths from what the shell reports, asking again on each call.
 * AppData() and ExeBaseName() join into ProgramPath(), the folder that Program() creates when it
 * is missing. The beside flag chooses between that folder and the executable's, so Settings() and
 * SettingsKey() must be given the same value to mean the same folder.
 */
#include "settings/program_folders.h"

#include <shlobj.h>

#include "common/app_error.h"
#include "settings/exe_base_name.h"
#include "win32/file_kinds.h"
#include "win32/system_error.h"

// A failed lookup leaves the lone backslash: the root of the current drive.
std::wstring ProgramFolders::AppData() const { return shell_.SpecialFolderPath(CSIDL_APPDATA) + L"\\"; }

std::wstring ProgramFolders::Startup() const { return shell_.SpecialFolderPath(CSIDL_STARTUP) + L"\\"; }

std::wstring ProgramFolders::Executable() const
{
    const std::wstring path = shell_.ExecutablePath();
    // The separator stays: C:\Tools\app.exe gives C:\Tools\, and a path without one gives an empty
    // string, as npos + 1 is 0.
    return path.substr(0, path.find_last_of(L"\\:") + 1);
}

std::wstring ProgramFolders::ExeBaseName() const { return morvane::ExeBaseName(shell_.ExecutablePath()); }

std::wstring ProgramFolders::ProgramPath() const { return AppData() + ExeBaseName(); }

bool ProgramFolders::KeepsSettingsBeside() const
{
    const std::wstring folder = Executable();
    return ui::IsFile(folder + kSettingsFileName) && shell_.TakesNewFiles(folder);
}

std::wstring ProgramFolders::Settings(bool beside) const { return beside ? Executable() : Program(); }

std::wstring ProgramFolders::SettingsKey(bool beside) const
{
    if (!beside)
        return ProgramPath();
    const std::wstring folder = Executable();
    return folder.substr(0, folder.size() - 1);
}

std::wstring ProgramFolders::Program() const
{
    const std::wstring folder = ProgramPath();
    if (!ui::IsDirectory(folder)) {
        // A nonzero result is the system's error code.
        if (const DWORD code = shell_.CreateFolder(folder + L"\\")) {
            const std::wstring reason = ui::SystemErrorText(code);
            throw morvane::AppError(L"Unable to create the folder " + folder + L"\r\n" + reason, L"FolderUncreatable",
                                    {{L"folder", folder}, {L"reason", reason}});
        }
    }
    return folder + L"\\";
}
