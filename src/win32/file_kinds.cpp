#include "win32/file_kinds.h"

#include <windows.h>

namespace ui {

namespace {
DWORD Attributes(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()); }
}  // namespace

bool IsFile(const std::wstring& path)
{
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsDirectory(const std::wstring& path)
{
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace ui
