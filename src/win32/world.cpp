/*
 * Carries out calls on the system through the Win32 functions, turning BOOL results into bool and
 * out-parameters into return values. Callers get the current World from TheWorld, which is the
 * real one until SetWorld puts another in its place; null brings the real one back. SetWorld keeps
 * only the pointer, so the object handed in must outlive its use.
 */
#include "win32/world.h"

#include <powrprof.h>
#include <shlobj.h>

namespace ui {

morvane::DateTime RealWorld::Now()
{
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    const auto date = morvane::EncodeDate(st.wYear, st.wMonth, st.wDay);
    const auto time = morvane::EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
    // A date or time that does not encode counts as 0.0.
    return morvane::ComposeDateTime(date.value_or(0.0), time.value_or(0.0));
}

int RealWorld::ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type)
{
    return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}

bool RealWorld::NotifyIcon(DWORD message, NOTIFYICONDATAW& data)
{
    return ::Shell_NotifyIconW(message, &data) != FALSE;
}

POINT RealWorld::CursorPos()
{
    POINT pt{};
    ::GetCursorPos(&pt);
    return pt;
}

UINT RealWorld::TrackPopupMenu(HMENU menu, POINT at, HWND owner)
{
    // TPM_RETURNCMD makes the result the chosen item's id, 0 when nothing is chosen, and
    // TPM_NONOTIFY keeps the menu's notifications from the owner.
    return static_cast<UINT>(::TrackPopupMenuEx(
        menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, owner,
        nullptr));
}

// The caller owns the token and closes it with CloseHandle; null when it cannot be opened.
HANDLE RealWorld::OpenProcessToken(DWORD access)
{
    HANDLE token = nullptr;
    return ::OpenProcessToken(::GetCurrentProcess(), access, &token) ? token : nullptr;
}

bool RealWorld::LookupPrivilege(const wchar_t* name, LUID& luid)
{
    return ::LookupPrivilegeValueW(nullptr, name, &luid) != FALSE;
}

bool RealWorld::AdjustTokenPrivileges(HANDLE token, const TOKEN_PRIVILEGES& state)
{
    // The system function wants a pointer to non-const. The copy has room for the single entry
    // TOKEN_PRIVILEGES declares, so state must not count more.
    auto copy = state;
    // True does not mean the privilege was granted: the system also succeeds with
    // ERROR_NOT_ALL_ASSIGNED as its last error.
    return ::AdjustTokenPrivileges(token, FALSE, &copy, 0, nullptr, nullptr) != FALSE;
}

void RealWorld::CloseHandle(HANDLE handle) { ::CloseHandle(handle); }

bool RealWorld::ExitWindowsEx(UINT flags, DWORD reason) { return ::ExitWindowsEx(flags, reason) != FALSE; }

bool RealWorld::LockWorkStation() { return ::LockWorkStation() != FALSE; }

bool RealWorld::SetSuspendState(bool hibernate, bool force, bool wakeupEventsDisabled)
{
    return ::SetSuspendState(hibernate, force, wakeupEventsDisabled) != FALSE;
}

LRESULT RealWorld::SendWindowMessage(HWND window, UINT message, WPARAM wp, LPARAM lp)
{
    return ::SendMessageW(window, message, wp, lp);
}

DWORD RealWorld::LastError() { return ::GetLastError(); }

void RealWorld::ExitProcess(UINT code) { ::ExitProcess(code); }

void RealWorld::ShellExecute(HWND owner, const std::wstring& operation, const std::wstring& file,
                             const std::wstring& parameters, const std::wstring& directory, int show)
{
    // Null, not empty, where nothing is given: the shell reads them differently.
    ::ShellExecuteW(owner, operation.c_str(), file.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
                    directory.empty() ? nullptr : directory.c_str(), show);
}

std::wstring RealWorld::SpecialFolderPath(int csidl)
{
    PIDLIST_ABSOLUTE items = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, csidl, &items)))
        return {};
    wchar_t path[MAX_PATH] = {};
    // The result is held in a flag so that the item list is freed whether or not the conversion
    // worked.
    const bool converted = ::SHGetPathFromIDListW(items, path) != FALSE;
    ::CoTaskMemFree(items);
    return converted ? path : L"";
}

std::wstring RealWorld::ExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A path that does not fit is cut and the buffer's size returned, so only a smaller length
        // proves it whole. The buffer grows from 260 to 520, 1040 and on; a failure returns 0 and
        // gives an empty path.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

namespace {
RealWorld g_realWorld;
World* g_world = &g_realWorld;
}  // namespace

World& TheWorld() { return *g_world; }

void SetWorld(World* world) { g_world = world ? world : &g_realWorld; }

}  // namespace ui
