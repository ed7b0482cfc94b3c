#pragma once
// Where the program keeps its files: its own folder under the user's
// application-data folder, or the executable's folder for a copy that carries
// its settings with it, and the user's Startup folder. Folder paths end with a
// backslash; nothing is cached.

#include <string>

#include "win32/platform.h"

class ProgramFolders {
public:
    explicit ProgramFolders(ui::Shell& shell) : shell_(shell) {}

    std::wstring AppData() const;
    std::wstring Startup() const;
    // The running executable's folder.
    std::wstring Executable() const;
    // The executable's name without folder and extension.
    std::wstring ExeBaseName() const;
    // The folder named after the executable under AppData(), created (one
    // level) when missing; an AppError carries the system's code when that fails.
    std::wstring Program() const;
    // The same folder without a trailing backslash, neither looked at nor made:
    // copies of the program that name the same one share their settings.
    std::wstring ProgramPath() const;

    // The settings file's name, in whichever folder holds it.
    static constexpr const wchar_t* kSettingsFileName = L"set.ini";
    // A copy carries its settings with it (on a USB stick, say) when a settings
    // file lies beside the executable and that folder takes new files; a copy
    // in a folder it cannot write to keeps them under AppData() as any other.
    bool KeepsSettingsBeside() const;
    // The folder of the settings file: the executable's for a copy that keeps
    // them beside it, else Program(), with its errors.
    std::wstring Settings(bool beside) const;
    // What names that folder, neither looked at nor made: copies with one key
    // share one settings file.
    std::wstring SettingsKey(bool beside) const;

private:
    ui::Shell& shell_;
};
