// The seams' real side: each call goes straight to the system.

#include "win32/platform.h"

#include <powrprof.h>
#include <shlobj.h>

#include <vector>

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
    UINT TrackPopupMenu(HMENU menu, POINT at, HWND owner) override
    {
        return static_cast<UINT>(
            ::TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                               at.x, at.y, owner, nullptr));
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
    HANDLE OpenProcessToken(DWORD access) override
    {
        HANDLE token = nullptr;
        return ::OpenProcessToken(::GetCurrentProcess(), access, &token) ? token : nullptr;
    }
    bool LookupPrivilege(const wchar_t* name, LUID& luid) override
    {
        return ::LookupPrivilegeValueW(nullptr, name, &luid) != FALSE;
    }
    bool AdjustTokenPrivileges(HANDLE token, const TOKEN_PRIVILEGES& state) override
    {
        auto copy = state;
        return ::AdjustTokenPrivileges(token, FALSE, &copy, 0, nullptr, nullptr) != FALSE;
    }
    void CloseHandle(HANDLE handle) override { ::CloseHandle(handle); }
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

}  // namespace

const Platform& RealPlatform()
{
    static RealClock clock;
    static RealDialogs dialogs;
    static RealContextMenus menus;
    static RealShell shell;
    static RealPower power;
    static RealWindowMessages messages;
    static RealProcess process;
    static const Platform platform{clock, dialogs, menus, shell, power, messages, process};
    return platform;
}

}  // namespace ui
