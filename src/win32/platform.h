#pragma once
// The seams between the program and the system it runs on, one small interface
// per concern. The windows are handed a Platform when they are made; the default
// is the real system, tests hand in fakes that record calls, answer from a script
// and move time.

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "common/clock.h"

namespace ui {

// Modal message boxes.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Returns the button pressed (IDOK, IDYES, ...).
    virtual int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) = 0;
};

// Popup menus, and where the pointer is for them to open at.
class ContextMenus {
public:
    virtual ~ContextMenus() = default;
    // Returns the command picked, 0 for none.
    virtual UINT TrackPopupMenu(HMENU menu, POINT at, HWND owner) = 0;
    virtual POINT CursorPos() = 0;
};

// The shell, the file system and the user's locale.
class Shell {
public:
    virtual ~Shell() = default;
    virtual bool NotifyIcon(DWORD message, NOTIFYICONDATAW& data) = 0;
    // Hands a file or address to the shell.
    virtual void ShellExecute(HWND owner, const std::wstring& operation, const std::wstring& file,
                              const std::wstring& parameters, const std::wstring& directory, int show) = 0;
    // The file-system path of a shell special folder without a trailing
    // backslash, empty when the lookup fails.
    virtual std::wstring SpecialFolderPath(int csidl) = 0;
    // The full path of the running executable.
    virtual std::wstring ExecutablePath() = 0;
    // 0 on success, else the system's error code.
    virtual DWORD CreateFolder(const std::wstring& path) = 0;
    virtual bool DeleteFile(const std::wstring& path) = 0;
    // One item of the user's default locale; empty when the system says nothing.
    virtual std::wstring UserLocaleInfo(LCTYPE type) = 0;
};

// How the system goes to sleep, if at all.
enum class SleepSupport {
    Sleeps,         // a sleep state (S1 to S3): SetSuspendState puts it there
    ModernStandby,  // no sleep state, but standby begins as the display goes off
    None,
};

// Power requests and the privilege they need. A failed call leaves its code for
// LastError.
class Power {
public:
    virtual ~Power() = default;
    virtual HANDLE OpenProcessToken(DWORD access) = 0;  // nullptr on failure
    virtual bool LookupPrivilege(const wchar_t* name, LUID& luid) = 0;
    virtual bool AdjustTokenPrivileges(HANDLE token, const TOKEN_PRIVILEGES& state) = 0;
    virtual void CloseHandle(HANDLE handle) = 0;
    virtual bool ExitWindowsEx(UINT flags, DWORD reason) = 0;
    virtual bool LockWorkStation() = 0;
    virtual bool SetSuspendState(bool hibernate, bool force, bool wakeupEventsDisabled) = 0;
    // Whether the system says it can hibernate at all.
    virtual bool HibernationAllowed() = 0;
    virtual SleepSupport SupportedSleep() = 0;
    // Whether the active power plan lets a timer wake the computer on the power
    // source it runs from now; true when the plan cannot be read.
    virtual bool WakeTimersAllowed() = 0;
    // Keeps the system from falling asleep while on (the thread's execution
    // state), lets it go when off.
    virtual void KeepSystemAwake(bool on) = 0;
    // Sets a waitable timer, with resume to wake a sleeping computer for it. A
    // system that cannot resume sets it all the same and leaves
    // ERROR_NOT_SUPPORTED for LastError; any other success leaves 0.
    virtual bool SetWaitableTimer(HANDLE timer, const LARGE_INTEGER& due, bool resume) = 0;
    virtual DWORD LastError() = 0;
};

// Messages handed to a window through the system, for the requests that Windows
// takes as a window message (the monitor's power among them).
class WindowMessages {
public:
    virtual ~WindowMessages() = default;
    virtual LRESULT SendWindowMessage(HWND window, UINT message, WPARAM wp, LPARAM lp) = 0;
};

// The program's own process.
class Process {
public:
    virtual ~Process() = default;
    // Ends the program at once, as when Windows ends the session.
    virtual void ExitProcess(UINT code) = 0;
};

struct Platform {
    morvane::Clock& clock;
    Dialogs& dialogs;
    ContextMenus& menus;
    Shell& shell;
    Power& power;
    WindowMessages& messages;
    Process& process;
};

// The real system.
const Platform& RealPlatform();

}  // namespace ui
