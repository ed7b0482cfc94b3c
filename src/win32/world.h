#pragma once
// Everything the program does to the world outside its own windows goes through
// World: the clock, modal message boxes, the notification area, the cursor.
// The default is the real system; tests install a fake that records calls,
// scripts answers and moves time.

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "common/date_time.h"

namespace ui {

class World {
public:
    virtual ~World() = default;

    // Local wall-clock time.
    virtual morvane::DateTime Now() = 0;
    // A modal message box; returns the button pressed (IDOK, IDYES, ...).
    virtual int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) = 0;
    virtual bool NotifyIcon(DWORD message, NOTIFYICONDATAW& data) = 0;
    virtual POINT CursorPos() = 0;
    // A modal popup menu; returns the command picked, 0 for none.
    virtual UINT TrackPopupMenu(HMENU menu, POINT at, HWND owner) = 0;

    // Power requests and the privilege they need. A failed call leaves its code
    // for LastError.
    virtual HANDLE OpenProcessToken(DWORD access) = 0;  // nullptr on failure
    virtual bool LookupPrivilege(const wchar_t* name, LUID& luid) = 0;
    virtual bool AdjustTokenPrivileges(HANDLE token, const TOKEN_PRIVILEGES& state) = 0;
    virtual void CloseHandle(HANDLE handle) = 0;
    virtual bool ExitWindowsEx(UINT flags, DWORD reason) = 0;
    virtual bool LockWorkStation() = 0;
    virtual bool SetSuspendState(bool hibernate, bool force, bool wakeupEventsDisabled) = 0;
    virtual LRESULT SendWindowMessage(HWND window, UINT message, WPARAM wp, LPARAM lp) = 0;
    virtual DWORD LastError() = 0;
    // Ends the program at once, when Windows ends the session.
    virtual void ExitProcess(UINT code) = 0;

    // Hands a file or address to the shell.
    virtual void ShellExecute(HWND owner, const std::wstring& operation, const std::wstring& file,
                              const std::wstring& parameters, const std::wstring& directory, int show) = 0;

    // Folder lookups. The file-system path of a shell special folder without a
    // trailing backslash, empty when the lookup fails.
    virtual std::wstring SpecialFolderPath(int csidl) = 0;
    // The full path of the running executable.
    virtual std::wstring ExecutablePath() = 0;
};

class RealWorld : public World {
public:
    morvane::DateTime Now() override;
    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) override;
    bool NotifyIcon(DWORD message, NOTIFYICONDATAW& data) override;
    POINT CursorPos() override;
    UINT TrackPopupMenu(HMENU menu, POINT at, HWND owner) override;
    HANDLE OpenProcessToken(DWORD access) override;
    bool LookupPrivilege(const wchar_t* name, LUID& luid) override;
    bool AdjustTokenPrivileges(HANDLE token, const TOKEN_PRIVILEGES& state) override;
    void CloseHandle(HANDLE handle) override;
    bool ExitWindowsEx(UINT flags, DWORD reason) override;
    bool LockWorkStation() override;
    bool SetSuspendState(bool hibernate, bool force, bool wakeupEventsDisabled) override;
    LRESULT SendWindowMessage(HWND window, UINT message, WPARAM wp, LPARAM lp) override;
    DWORD LastError() override;
    void ExitProcess(UINT code) override;
    void ShellExecute(HWND owner, const std::wstring& operation, const std::wstring& file,
                      const std::wstring& parameters, const std::wstring& directory, int show) override;
    std::wstring SpecialFolderPath(int csidl) override;
    std::wstring ExecutablePath() override;
};

// The world in use; the real one unless a test installed another.
World& TheWorld();
// Installs a world (nullptr puts the real one back). The caller keeps ownership.
void SetWorld(World* world);

}  // namespace ui
