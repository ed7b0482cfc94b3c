#pragma once
// The seams between the program and the system it runs on, one small interface
// per concern, so that a class takes only the seams it uses (the task's flow,
// the power executor, the alarm) and a test fakes no more than those. A window
// is made with the whole Platform, for its controls and helpers to take theirs
// from. The program hands in the real system (RealPlatform); tests hand in
// fakes that record calls, answer from a script and move time.

#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "win32/handles.h"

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
    // Returns the command picked, 0 for none. The layout is the menu's
    // horizontal alignment to the point (TPM_LEFTALIGN or TPM_RIGHTALIGN),
    // with TPM_LAYOUTRTL for a menu laid out right to left.
    virtual UINT TrackPopupMenu(HMENU menu, POINT at, HWND owner, UINT layout) = 0;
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
    // Whether a file can be made in the folder now (its path ends with a backslash).
    virtual bool TakesNewFiles(const std::wstring& folder) = 0;
    // One item of the user's default locale; empty when the system says nothing.
    virtual std::wstring UserLocaleInfo(LCTYPE type) = 0;
};

// How the system goes to sleep, if at all.
enum class SleepSupport {
    Sleeps,         // a sleep state (S1 to S3): SetSuspendState puts it there
    ModernStandby,  // no sleep state, but standby begins as the display goes off
    None,
};

// Power requests. A failed call leaves its code for LastError.
class Power {
public:
    virtual ~Power() = default;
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

// The process's own privileges: shutting down, restarting, hibernating and
// sleeping are refused to a process whose shutdown privilege is off.
class Privileges {
public:
    virtual ~Privileges() = default;
    // Switches the shutdown privilege of the process token on or off. True when
    // the token was adjusted, an account without the privilege included (the
    // request is Windows's to refuse then); otherwise error holds the code of
    // the call that failed.
    virtual bool SetShutdownPrivilege(bool enabled, DWORD& error) = 0;
};

// A request that keeps the system, not the display, from sleeping by itself,
// with the reason Windows lists for it ("powercfg /requests").
class PowerRequests {
public:
    virtual ~PowerRequests() = default;
    // Holds the system for the reason given; one held already takes the new reason.
    virtual void HoldSystem(const std::wstring& reason) = 0;
    virtual void ReleaseSystem() = 0;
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

// Keyboard and mouse input in the user's session, and what keeps the display on.
class Input {
public:
    virtual ~Input() = default;
    // The tick (GetTickCount's milliseconds) of the last input; the current
    // tick when the system does not say, so that an unanswered question never
    // reads as a long absence.
    virtual DWORD LastInputTick() = 0;
    virtual DWORD TickCount() = 0;
    // Whether a program holds the display on, as a film playing does; false
    // when the system does not say.
    virtual bool DisplayHeldOn() = 0;
    // The keyboards' and mice's raw input comes to the window as WM_INPUT from
    // now on, also while another program has the focus; false when the system
    // refused. Each input then wakes the program: it is listened for only
    // while a task needs it, and let go as soon as none does.
    virtual bool ListenToKeyboardMouse(HWND window) = 0;
    virtual void StopListeningToKeyboardMouse() = 0;
};

// The computer's network traffic.
class Network {
public:
    virtual ~Network() = default;
    // Bytes received plus sent so far over the connected interfaces but
    // loopback; none when the system cannot say.
    virtual std::optional<ULONG64> TrafficTotal() = 0;
};

// Processor times as GetSystemTimes gives them, in 100 ns; the kernel's
// include the idle time.
struct ProcessorTotals {
    ULONG64 idle = 0;
    ULONG64 kernel = 0;
    ULONG64 user = 0;
};

// What one process has used since it started: processor time (kernel plus
// user, in 100 ns) and bytes read and written.
struct ProcessTotals {
    ULONG64 processorTime = 0;
    ULONG64 ioBytes = 0;
};

// How busy the computer is, read only while a task waits for the work to be done.
class Load {
public:
    virtual ~Load() = default;
    virtual std::optional<ProcessorTotals> ProcessorTimes() = 0;
    // Bytes read plus written so far on all physical disks; none when the
    // system does not give them to a user without rights.
    virtual std::optional<ULONG64> DiskBytesTotal() = 0;
    // Through a handle opened by RunningPrograms::OpenForWait; none when the
    // handle does not allow the question.
    virtual std::optional<ProcessTotals> ProcessUse(HANDLE process) = 0;
};

// The battery and the power source, which Windows pushes rather than being asked.
class Battery {
public:
    virtual ~Battery() = default;
    // Whether the computer has a battery, or a UPS it is told of.
    virtual bool Present() = 0;
    // Windows tells the window of the setting's value (WM_POWERBROADCAST with
    // PBT_POWERSETTINGCHANGE) at once and at each change, until unsubscribed;
    // none when it would not.
    virtual HPOWERNOTIFY Subscribe(HWND window, const GUID& setting) = 0;
    virtual void Unsubscribe(HPOWERNOTIFY subscription) = 0;
};

// A process as the system lists it.
struct ProcessInfo {
    DWORD pid = 0;
    DWORD session = 0;  // kUnknownSession where it could not be read
    std::wstring path;  // the executable's full path; empty where it could not be read
};
constexpr DWORD kUnknownSession = 0xFFFFFFFF;

// A program with a window on the desktop, for the user to pick one from.
struct ProgramWindow {
    DWORD pid = 0;
    std::wstring path;
    std::wstring title;
};

// A handle to wait on for a process's end, or why there is none.
struct ProcessWait {
    UniqueHandle handle;
    DWORD error = 0;  // the system's error code where there is no handle
};

// Other programs' processes: listing them and waiting for their end. (Not the
// program's own process, which is the Process seam's.)
class RunningPrograms {
public:
    virtual ~RunningPrograms() = default;
    // One a process, with the title of its frontmost window; a process whose
    // path cannot be read is left out, as it could not be watched.
    virtual std::vector<ProgramWindow> ProgramsWithWindows() = 0;
    // Every process running; none when the system cannot list them, which
    // must never read as "the program has ended".
    virtual std::optional<std::vector<ProcessInfo>> Processes() = 0;
    virtual DWORD OwnSession() = 0;
    // A handle that is signalled when the process ends (SYNCHRONIZE access,
    // and the right to ask for its use where the user has it), else the error: a pid that is gone, and a process the
    // user may not watch (ERROR_ACCESS_DENIED), are told apart by it.
    virtual ProcessWait OpenForWait(DWORD pid) = 0;
};

// How the user has the screen drawn.
class Appearance {
public:
    virtual ~Appearance() = default;
    // Whether a high-contrast theme is on: the program's fixed colours give
    // way to the system's.
    virtual bool HighContrast() = 0;
};

struct Platform {
    morvane::Clock& clock;
    Dialogs& dialogs;
    ContextMenus& menus;
    Shell& shell;
    Power& power;
    Privileges& privileges;
    PowerRequests& requests;
    WindowMessages& messages;
    Process& process;
    Input& input;
    Network& network;
    RunningPrograms& programs;
    Appearance& appearance;
    Load& load;
    Battery& battery;
};

// The real system.
const Platform& RealPlatform();

}  // namespace ui
