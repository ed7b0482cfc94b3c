#pragma once
// Where the program keeps its files: its own folder under the user's
// application-data folder, and the user's Startup folder. Folder paths end with
// a backslash; nothing is cached.

#include <string>

std::wstring SpecialFolderPath(int csidl);
std::wstring AppDataFolder();
std::wstring StartupFolder();
// The running executable's folder, with its backslash.
std::wstring ExecutableFolder();
// The folder named after the executable under AppDataFolder(), created (one
// level) when missing; an AppError carries the system's code when that fails.
std::wstring ProgramFolder();
