// The seams' real side: each call goes straight to the system.

#include "win32/platform.h"

// The 64-bit interface table's types need the socket headers before the IP helper's.
#include <winsock2.h>
#include <ws2ipdef.h>
// Keep that order.
#include <iphlpapi.h>

#include <dwmapi.h>
#include <powrprof.h>
#include <shlobj.h>
#include <tlhelp32.h>
#include <winioctl.h>

#include <vector>

#include "win32/file_kinds.h"
#include "win32/system_time.h"

namespace ui {

namespace {

using SystemTimeReader = void(WINAPI*)(LPFILETIME);

// GetSystemTimePreciseAsFileTime only exists from Windows 8 on; before, the
// plain reading is the best there is.
SystemTimeReader FinestSystemTimeReader()
{
    const auto precise = reinterpret_cast<SystemTimeReader>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetSystemTimePreciseAsFileTime")));
    return precise ? precise : &::GetSystemTimeAsFileTime;
}

class RealClock : public morvane::Clock {
public:
    // Local time to a fraction of a millisecond where the system offers it: the
    // precise alarm is timed from it, and a reading cut to the millisecond
    // would set it up to a millisecond late.
    morvane::DateTime Now() const override
    {
        const FILETIME utc = NowAsFileTime();
        FILETIME local{};
        if (!::FileTimeToLocalFileTime(&utc, &local))
            local = utc;
        const auto ticks = (static_cast<ULONGLONG>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
        // 100-ns ticks since 1601-01-01; that day is 109205 days before 1899-12-30.
        constexpr ULONGLONG kTicksPerDay = 864000000000;
        const auto days = static_cast<double>(ticks / kTicksPerDay);  // NOLINT(bugprone-integer-division): whole days
        const double fraction = static_cast<double>(ticks % kTicksPerDay) / static_cast<double>(kTicksPerDay);
        return days - 109205.0 + fraction;
    }
    double NowUtc() const override { return FileTimeToMs(NowAsFileTime()); }
    std::optional<morvane::UtcMoments> ToUtc(std::int64_t localMs) const override
    {
        return morvane::LocalToUtc(localMs, LocalAtUtc);
    }

private:
    static FILETIME NowAsFileTime()
    {
        static const SystemTimeReader readSystemTime = FinestSystemTimeReader();
        FILETIME utc{};
        readSystemTime(&utc);
        return utc;
    }
};

class RealDialogs : public Dialogs {
public:
    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) override
    {
        return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
    }
};

class RealContextMenus : public ContextMenus {
public:
    UINT TrackPopupMenu(HMENU menu, POINT at, HWND owner, UINT layout) override
    {
        return static_cast<UINT>(::TrackPopupMenuEx(
            menu, layout | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, owner, nullptr));
    }
    POINT CursorPos() override
    {
        POINT pt{};
        ::GetCursorPos(&pt);
        return pt;
    }
};

class RealShell : public Shell {
public:
    bool NotifyIcon(DWORD message, NOTIFYICONDATAW& data) override
    {
        return ::Shell_NotifyIconW(message, &data) != FALSE;
    }
    void ShellExecute(HWND owner, const std::wstring& operation, const std::wstring& file,
                      const std::wstring& parameters, const std::wstring& directory, int show) override
    {
        // Null, not empty, where nothing is given: the shell reads them differently.
        ::ShellExecuteW(owner, operation.c_str(), file.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
                        directory.empty() ? nullptr : directory.c_str(), show);
    }
    std::wstring SpecialFolderPath(int csidl) override
    {
        // The path itself, with no item list made and turned back into it.
        wchar_t path[MAX_PATH] = {};
        if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
            return {};
        return path;
    }
    std::wstring ExecutablePath() override
    {
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
            if (length < path.size()) {
                path.resize(length);
                return path;
            }
            path.resize(path.size() * 2);
        }
    }
    DWORD CreateFolder(const std::wstring& path) override
    {
        return ::CreateDirectoryW(path.c_str(), nullptr) ? 0 : ::GetLastError();
    }
    bool DeleteFile(const std::wstring& path) override { return ::DeleteFileW(path.c_str()) != FALSE; }
    bool TakesNewFiles(const std::wstring& folder) override { return ui::TakesNewFiles(folder); }
    std::wstring UserLocaleInfo(LCTYPE type) override
    {
        const int size = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, nullptr, 0);
        if (size <= 0)
            return {};
        std::vector<wchar_t> buffer(static_cast<size_t>(size), L'\0');
        ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer.data(), size);
        return buffer.data();
    }
};

// Looks a function of powrprof.dll up at run time: the power-plan calls are
// missing from some systems' copies, and a missing one must cost a fallback,
// not the start of the program.
template <typename Function>
Function PowrProf(const char* name)
{
    static const HMODULE module = ::LoadLibraryW(L"powrprof.dll");
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

// "Allow wake timers" in the sleep settings of a power plan.
constexpr GUID kSleepSubgroup{0x238c9fa8, 0x0aad, 0x41ed, {0x83, 0xf4, 0x97, 0xbe, 0x24, 0x2c, 0x8f, 0x20}};
constexpr GUID kAllowWakeTimers{0xbd3b718a, 0x0680, 0x4d9d, {0x8a, 0xb2, 0xe1, 0xd2, 0xb4, 0xac, 0x80, 0x6d}};

class RealPower : public Power {
public:
    bool ExitWindowsEx(UINT flags, DWORD reason) override { return ::ExitWindowsEx(flags, reason) != FALSE; }
    bool LockWorkStation() override { return ::LockWorkStation() != FALSE; }
    bool SetSuspendState(bool hibernate, bool force, bool wakeupEventsDisabled) override
    {
        return ::SetSuspendState(hibernate, force, wakeupEventsDisabled) != FALSE;
    }
    bool HibernationAllowed() override { return ::IsPwrHibernateAllowed() != FALSE; }
    SleepSupport SupportedSleep() override
    {
        using Call = LONG(WINAPI*)(POWER_INFORMATION_LEVEL, PVOID, ULONG, PVOID, ULONG);
        const auto call = PowrProf<Call>("CallNtPowerInformation");
        SYSTEM_POWER_CAPABILITIES capabilities{};
        // Unanswered, the request itself is left to say whether the system sleeps.
        if (!call || call(SystemPowerCapabilities, nullptr, 0, &capabilities, sizeof capabilities) != 0)
            return SleepSupport::Sleeps;
        if (capabilities.SystemS1 || capabilities.SystemS2 || capabilities.SystemS3)
            return SleepSupport::Sleeps;
        // AoAc, the third byte after FastSystemS4: older headers (mingw-w64's)
        // still call those bytes spare.
        const BYTE alwaysOnAlwaysConnected = reinterpret_cast<const BYTE*>(&capabilities.FastSystemS4)[3];
        return alwaysOnAlwaysConnected ? SleepSupport::ModernStandby : SleepSupport::None;
    }
    bool WakeTimersAllowed() override
    {
        using ActiveScheme = DWORD(WINAPI*)(HKEY, GUID**);
        using ReadIndex = DWORD(WINAPI*)(HKEY, const GUID*, const GUID*, const GUID*, LPDWORD);
        const auto activeScheme = PowrProf<ActiveScheme>("PowerGetActiveScheme");
        SYSTEM_POWER_STATUS status{};
        // On battery only when the system says so; an unknown source is taken as mains.
        const bool onBattery = ::GetSystemPowerStatus(&status) && status.ACLineStatus == 0;
        const auto readIndex = PowrProf<ReadIndex>(onBattery ? "PowerReadDCValueIndex" : "PowerReadACValueIndex");
        GUID* scheme = nullptr;
        if (!activeScheme || !readIndex || activeScheme(nullptr, &scheme) != ERROR_SUCCESS)
            return true;
        DWORD allowed = 1;
        const DWORD read = readIndex(nullptr, scheme, &kSleepSubgroup, &kAllowWakeTimers, &allowed);
        ::LocalFree(scheme);
        return read != ERROR_SUCCESS || allowed != 0;
    }
    void KeepSystemAwake(bool on) override
    {
        ::SetThreadExecutionState(on ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED : ES_CONTINUOUS);
    }
    bool SetWaitableTimer(HANDLE timer, const LARGE_INTEGER& due, bool resume) override
    {
        ::SetLastError(ERROR_SUCCESS);
        return ::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, resume ? TRUE : FALSE) != FALSE;
    }
    DWORD LastError() override { return ::GetLastError(); }
};

class RealInput : public Input {
public:
    DWORD LastInputTick() override
    {
        LASTINPUTINFO info{sizeof info, 0};
        return ::GetLastInputInfo(&info) ? info.dwTime : ::GetTickCount();
    }
    DWORD TickCount() override { return ::GetTickCount(); }
    bool DisplayHeldOn() override
    {
        // The system's execution state joins every program's requests: a
        // player holding the display on shows here, whatever thread asked.
        using Call = LONG(WINAPI*)(POWER_INFORMATION_LEVEL, PVOID, ULONG, PVOID, ULONG);
        static const auto call = PowrProf<Call>("CallNtPowerInformation");
        ULONG state = 0;
        return call && call(SystemExecutionState, nullptr, 0, &state, sizeof state) == 0 &&
               (state & ES_DISPLAY_REQUIRED) != 0;
    }
    bool ListenToKeyboardMouse(HWND window) override
    {
        // Generic desktop controls: the mouse (2) and the keyboard (6). Game
        // controllers and other devices have usages of their own, and are not
        // heard.
        const RAWINPUTDEVICE devices[] = {{0x01, 0x02, RIDEV_INPUTSINK, window}, {0x01, 0x06, RIDEV_INPUTSINK, window}};
        return ::RegisterRawInputDevices(devices, 2, sizeof devices[0]) != FALSE;
    }
    void StopListeningToKeyboardMouse() override
    {
        const RAWINPUTDEVICE devices[] = {{0x01, 0x02, RIDEV_REMOVE, nullptr}, {0x01, 0x06, RIDEV_REMOVE, nullptr}};
        ::RegisterRawInputDevices(devices, 2, sizeof devices[0]);
    }
};

// Looks a function of iphlpapi.dll up at run time: only a task waiting for a
// quiet network needs it, and the program should not load it at every start.
template <typename Function>
Function IpHelper(const char* name)
{
    static const HMODULE module = ::LoadLibraryW(L"iphlpapi.dll");
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

class RealNetwork : public Network {
public:
    std::optional<ULONG64> TrafficTotal() override
    {
        using GetTable = DWORD(WINAPI*)(PMIB_IF_TABLE2*);
        using FreeTable = void(WINAPI*)(PVOID);
        static const auto getTable = IpHelper<GetTable>("GetIfTable2");
        static const auto freeTable = IpHelper<FreeTable>("FreeMibTable");
        PMIB_IF_TABLE2 table = nullptr;
        if (!getTable || !freeTable || getTable(&table) != NO_ERROR || !table)
            return std::nullopt;
        ULONG64 total = 0;
        for (ULONG i = 0; i < table->NumEntries; ++i) {
            const MIB_IF_ROW2& row = table->Table[i];
            // A filter interface counts the traffic of the adapter beneath it
            // once more.
            if (row.Type == IF_TYPE_SOFTWARE_LOOPBACK || row.InterfaceAndOperStatusFlags.FilterInterface ||
                row.OperStatus != IfOperStatusUp)
                continue;
            total += row.InOctets + row.OutOctets;
        }
        freeTable(table);
        return total;
    }
};

// The full path of a process's executable, empty where the process cannot be
// asked (the system's own, another user's).
std::wstring ImagePath(DWORD pid)
{
    const UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process)
        return {};
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        auto size = static_cast<DWORD>(path.size());
        if (::QueryFullProcessImageNameW(process.Get(), 0, path.data(), &size)) {
            path.resize(size);
            return path;
        }
        // Long paths reach 32767 characters at most.
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() > 32767)
            return {};
        path.resize(path.size() * 2);
    }
}

// Whether a window is one the user sees on the desktop as a program's: shown,
// not owned by another, not a tool window, titled, and not hidden by the
// desktop compositor (a suspended store app's frame is "visible" yet cloaked).
bool IsProgramWindow(HWND window)
{
    if (!::IsWindowVisible(window) || ::GetWindow(window, GW_OWNER) ||
        (::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) || ::GetWindowTextLengthW(window) == 0)
        return false;
    // Cloaking came with Windows 8: looked up so that Windows 7 starts without it.
    using GetAttribute = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
    static const HMODULE dwm = ::LoadLibraryW(L"dwmapi.dll");
    static const auto getAttribute = dwm ? reinterpret_cast<GetAttribute>(
                                               reinterpret_cast<void*>(::GetProcAddress(dwm, "DwmGetWindowAttribute")))
                                         : nullptr;
    DWORD cloaked = 0;
    return !getAttribute || FAILED(getAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) || !cloaked;
}

class RealRunningPrograms : public RunningPrograms {
public:
    std::vector<ProgramWindow> ProgramsWithWindows() override
    {
        std::vector<ProgramWindow> programs;
        // Top to bottom: a process's first window met is its frontmost.
        ::EnumWindows(
            [](HWND window, LPARAM context) -> BOOL {
                auto& found = *reinterpret_cast<std::vector<ProgramWindow>*>(context);
                DWORD pid = 0;
                ::GetWindowThreadProcessId(window, &pid);
                if (!IsProgramWindow(window))
                    return TRUE;
                for (const ProgramWindow& program : found)
                    if (program.pid == pid)
                        return TRUE;
                std::wstring title(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
                title.resize(
                    static_cast<size_t>(::GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
                std::wstring path = ImagePath(pid);
                if (!path.empty() && !title.empty())
                    found.push_back({pid, std::move(path), std::move(title)});
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&programs));
        return programs;
    }
    std::optional<std::vector<ProcessInfo>> Processes() override
    {
        HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snapshot == INVALID_HANDLE_VALUE)
            return std::nullopt;
        const UniqueHandle owned(snapshot);
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        if (!::Process32FirstW(snapshot, &entry))
            return std::nullopt;
        std::vector<ProcessInfo> processes;
        do {
            DWORD session = kUnknownSession;
            if (!::ProcessIdToSessionId(entry.th32ProcessID, &session))
                session = kUnknownSession;
            processes.push_back({entry.th32ProcessID, session, ImagePath(entry.th32ProcessID)});
        } while (::Process32NextW(snapshot, &entry));
        return processes;
    }
    DWORD OwnSession() override
    {
        DWORD session = kUnknownSession;
        return ::ProcessIdToSessionId(::GetCurrentProcessId(), &session) ? session : kUnknownSession;
    }
    ProcessWait OpenForWait(DWORD pid) override
    {
        // The use of a process is asked through the same handle; a process
        // that refuses the question may still be waited on.
        UniqueHandle process(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
        if (!process && ::GetLastError() == ERROR_ACCESS_DENIED)
            process = UniqueHandle(::OpenProcess(SYNCHRONIZE, FALSE, pid));
        const DWORD error = process ? 0 : ::GetLastError();
        return {std::move(process), error};
    }
};

// The token is opened for each switch and closed on every way out: the
// privilege stays on only for the one request that needs it.
class RealPrivileges : public Privileges {
public:
    bool SetShutdownPrivilege(bool enabled, DWORD& error) override
    {
        HANDLE opened = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &opened)) {
            error = ::GetLastError();
            return false;
        }
        const UniqueHandle token(opened);
        TOKEN_PRIVILEGES state{};
        state.PrivilegeCount = 1;
        if (!::LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &state.Privileges[0].Luid)) {
            error = ::GetLastError();
            return false;
        }
        state.Privileges[0].Attributes = enabled ? SE_PRIVILEGE_ENABLED : 0;
        // ERROR_NOT_ALL_ASSIGNED is not looked at: Windows itself refuses the
        // request later when the account lacks the privilege.
        if (!::AdjustTokenPrivileges(token.Get(), FALSE, &state, 0, nullptr, nullptr)) {
            error = ::GetLastError();
            return false;
        }
        return true;
    }
};

// A power request where the system has them (Windows 7 on), so that Windows can
// say who holds the computer up and why; the thread's execution state, which
// names no reason, where not.
class RealPowerRequests : public PowerRequests {
public:
    void HoldSystem(const std::wstring& reason) override
    {
        using Create = HANDLE(WINAPI*)(PREASON_CONTEXT);
        using Set = BOOL(WINAPI*)(HANDLE, POWER_REQUEST_TYPE);
        static const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
        static const auto create = reinterpret_cast<Create>(
            reinterpret_cast<void*>(::GetProcAddress(kernel, "PowerCreateRequest")));
        static const auto set = reinterpret_cast<Set>(
            reinterpret_cast<void*>(::GetProcAddress(kernel, "PowerSetRequest")));
        if (create && set) {
            std::wstring text = reason;
            REASON_CONTEXT context{};
            context.Version = POWER_REQUEST_CONTEXT_VERSION;
            context.Flags = POWER_REQUEST_CONTEXT_SIMPLE_STRING;
            context.Reason.SimpleReasonString = text.data();
            const HANDLE made = create(&context);
            UniqueHandle request(made == INVALID_HANDLE_VALUE ? nullptr : made);
            if (request && set(request.Get(), PowerRequestSystemRequired)) {
                // The new request holds before the old one goes: no moment
                // between them for the system to fall asleep in.
                ReleaseSystem();
                request_ = std::move(request);
                return;
            }
        }
        ReleaseSystem();
        ::SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
        stateHeld_ = true;
    }
    void ReleaseSystem() override
    {
        // Closing the request clears it.
        request_ = UniqueHandle();
        if (std::exchange(stateHeld_, false))
            ::SetThreadExecutionState(ES_CONTINUOUS);
    }

private:
    UniqueHandle request_;
    bool stateHeld_ = false;
};

class RealWindowMessages : public WindowMessages {
public:
    LRESULT SendWindowMessage(HWND window, UINT message, WPARAM wp, LPARAM lp) override
    {
        return ::SendMessageW(window, message, wp, lp);
    }
};

class RealProcess : public Process {
public:
    void ExitProcess(UINT code) override { ::ExitProcess(code); }
};

class RealAppearance : public Appearance {
public:
    bool HighContrast() override
    {
        HIGHCONTRASTW contrast{sizeof contrast};
        return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
               (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
    }
};

}  // namespace

class RealLoad : public Load {
public:
    std::optional<ProcessorTotals> ProcessorTimes() override
    {
        FILETIME idle{}, kernel{}, user{};
        if (!::GetSystemTimes(&idle, &kernel, &user))
            return std::nullopt;
        return ProcessorTotals{Ticks(idle), Ticks(kernel), Ticks(user)};
    }

    // Each physical disk's own counters, which need no rights to read: the
    // performance counters' service may be off, and a volume's would count a
    // disk twice.
    std::optional<ULONG64> DiskBytesTotal() override
    {
        constexpr int kMostDisks = 32;
        constexpr int kGapsAllowed = 4;  // a disk removed leaves its number free
        ULONG64 total = 0;
        bool any = false;
        for (int disk = 0, gaps = 0; disk < kMostDisks && gaps < kGapsAllowed; ++disk) {
            const std::wstring name = L"\\\\.\\PhysicalDrive" + std::to_wstring(disk);
            const HANDLE opened = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, 0, nullptr);
            if (opened == INVALID_HANDLE_VALUE) {
                ++gaps;
                continue;
            }
            const UniqueHandle device(opened);
            gaps = 0;
            DISK_PERFORMANCE performance{};
            DWORD returned = 0;
            if (!::DeviceIoControl(device.Get(), IOCTL_DISK_PERFORMANCE, nullptr, 0, &performance, sizeof performance,
                                   &returned, nullptr))
                continue;
            total += static_cast<ULONG64>(performance.BytesRead.QuadPart) +
                     static_cast<ULONG64>(performance.BytesWritten.QuadPart);
            any = true;
        }
        return any ? std::optional(total) : std::nullopt;
    }

    std::optional<ProcessTotals> ProcessUse(HANDLE process) override
    {
        FILETIME created{}, exited{}, kernel{}, user{};
        IO_COUNTERS io{};
        if (!::GetProcessTimes(process, &created, &exited, &kernel, &user) || !::GetProcessIoCounters(process, &io))
            return std::nullopt;
        return ProcessTotals{Ticks(kernel) + Ticks(user), io.ReadTransferCount + io.WriteTransferCount};
    }

private:
    static ULONG64 Ticks(const FILETIME& time)
    {
        return (static_cast<ULONG64>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    }
};

class RealBattery : public Battery {
public:
    bool Present() override
    {
        // A battery whose state the system cannot read is still offered:
        // refusing it would take the events from a laptop that has one.
        SYSTEM_POWER_STATUS status{};
        constexpr BYTE kNoBattery = 128;
        return ::GetSystemPowerStatus(&status) && status.BatteryFlag != kNoBattery;
    }
    HPOWERNOTIFY Subscribe(HWND window, const GUID& setting) override
    {
        return ::RegisterPowerSettingNotification(window, &setting, DEVICE_NOTIFY_WINDOW_HANDLE);
    }
    void Unsubscribe(HPOWERNOTIFY subscription) override
    {
        if (subscription)
            ::UnregisterPowerSettingNotification(subscription);
    }
};

const Platform& RealPlatform()
{
    static RealClock clock;
    static RealDialogs dialogs;
    static RealContextMenus menus;
    static RealShell shell;
    static RealPower power;
    static RealPrivileges privileges;
    static RealPowerRequests requests;
    static RealWindowMessages messages;
    static RealProcess process;
    static RealInput input;
    static RealNetwork network;
    static RealRunningPrograms programs;
    static RealAppearance appearance;
    static RealLoad load;
    static RealBattery battery;
    static const Platform platform{clock,   dialogs, menus,   shell,    power,      privileges, requests, messages,
                                   process, input,   network, programs, appearance, load,       battery};
    return platform;
}

}  // namespace ui
