#include "win32/file_kinds.h"

#include <windows.h>

#include <string>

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

bool TakesNewFiles(const std::wstring& folder)
{
    // A name no other file has; the system deletes the file as it is closed,
    // so nothing is left behind even when this process ends meanwhile.
    const std::wstring path = folder + L".morvane-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(::GetTickCount64()) + L".tmp";
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                      nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}

}  // namespace ui
