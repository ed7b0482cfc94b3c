#include "settings/program_folders.h"

#include <windows.h>
#include <shlobj.h>

#include "common/app_error.h"
#include "settings/exe_base_name.h"
#include "win32/program_files.h"
#include "win32/system_error.h"
#include "win32/world.h"

std::wstring SpecialFolderPath(int csidl) { return ui::TheWorld().SpecialFolderPath(csidl); }

// A failed lookup leaves the lone backslash: the root of the current drive.
std::wstring AppDataFolder() { return SpecialFolderPath(CSIDL_APPDATA) + L"\\"; }

std::wstring StartupFolder() { return SpecialFolderPath(CSIDL_STARTUP) + L"\\"; }

std::wstring ExecutableFolder()
{
    const std::wstring path = ui::TheWorld().ExecutablePath();
    return path.substr(0, path.find_last_of(L"\\:") + 1);
}

std::wstring ProgramFolder()
{
    const std::wstring folder = AppDataFolder() + morvane::ExeBaseName(ui::TheWorld().ExecutablePath());
    if (!ui::IsDirectory(folder) && !::CreateDirectoryW((folder + L"\\").c_str(), nullptr)) {
        const DWORD code = ::GetLastError();
        throw morvane::AppError(L"Unable to create the folder " + folder + L"\r\n" +
                                ui::SystemErrorText(code));
    }
    return folder + L"\\";
}
