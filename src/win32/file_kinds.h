#pragma once
// Small shared look-ups: the program's own icon, and what a path names.

#include <windows.h>

#include <string>

namespace ui {

// The program's icon at a size, or the system's application icon when the exe
// carries none. The caller owns it.
HICON LoadProgramIcon(int size);

bool IsFile(const std::wstring& path);
bool IsDirectory(const std::wstring& path);

}  // namespace ui
