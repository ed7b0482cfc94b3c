#pragma once
// What a path names on the file system: a file, a folder or nothing.

#include <string>

namespace ui {

bool IsFile(const std::wstring& path);
bool IsDirectory(const std::wstring& path);
// Whether a file can be made in the folder (its path ends with a backslash)
// now: one is made and goes again. Rights, a write-protected medium or a full
// disk all say no, which reading the folder's attributes would not tell.
bool TakesNewFiles(const std::wstring& folder);

}  // namespace ui
