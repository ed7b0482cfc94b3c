#pragma once
// What a path names on the file system: a file, a folder or nothing.

#include <string>

namespace ui {

bool IsFile(const std::wstring& path);
bool IsDirectory(const std::wstring& path);

}  // namespace ui
