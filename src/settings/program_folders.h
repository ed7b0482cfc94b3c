#pragma once
// Where the program keeps its files: its own folder under the user's
// application-data folder, and the user's Startup folder. Folder paths end with
// a backslash; nothing is cached.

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

private:
    ui::Shell& shell_;
};
