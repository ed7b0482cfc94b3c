#pragma once
// The system as window tests see it: it records what the program asks of the
// system, answers message boxes from a script and keeps a clock that only moves
// when told. Windows are handed its Platform when they are made.

#include <windows.h>

#include <shlobj.h>

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "win32/platform.h"
#include "win32/system_time.h"

struct RecordedBox {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT type;
};

struct RecordedNotify {
    DWORD message;
    UINT flags;
    std::wstring tip;
    UINT timeout;
    std::wstring title;
    DWORD infoFlags;
    std::wstring info;
};

class FakeWorld : public morvane::Clock, public ui::Dialogs, public ui::Shell, public ui::Power {
public:
    // Each world has a folder of its own in which the program's folders live.
    FakeWorld()
    {
        static int serial = 0;
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        root = std::wstring(temp) + L"morvane-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
               std::to_wstring(++serial);
        std::filesystem::create_directories(root + L"\\AppData");
        std::filesystem::create_directories(root + L"\\Startup");
        std::filesystem::create_directories(root + L"\\Program");
        folders[CSIDL_APPDATA] = root + L"\\AppData";
        folders[CSIDL_STARTUP] = root + L"\\Startup";
        executablePath = root + L"\\Program\\morvane.exe";
    }
    ~FakeWorld() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    const ui::Platform& Platform() const { return platform_; }

    std::wstring root;
    std::map<int, std::wstring> folders;  // a missing entry is a failed lookup
    std::wstring executablePath;
    std::wstring SpecialFolderPath(int csidl) override
    {
        const auto it = folders.find(csidl);
        return it == folders.end() ? L"" : it->second;
    }
    std::wstring ExecutablePath() override { return executablePath; }
    // The file system is real: each world has a folder of its own.
    DWORD CreateFolder(const std::wstring& path) override
    {
        return ::CreateDirectoryW(path.c_str(), nullptr) ? 0 : ::GetLastError();
    }
    std::vector<std::wstring> deletedFiles;
    bool refuseDeletes = false;  // as for a file held open by another program
    bool DeleteFile(const std::wstring& path) override
    {
        deletedFiles.push_back(path);
        return !refuseDeletes && ::DeleteFileW(path.c_str()) != FALSE;
    }
    // The user's language; "0409" (US English) unless a test says otherwise.
    std::wstring languageCode = L"0409";
    std::wstring UserLocaleInfo(LCTYPE type) override { return type == LOCALE_ILANGUAGE ? languageCode : L""; }

    struct RecordedLaunch {
        HWND owner;
        std::wstring operation, file, parameters, directory;
        int show;
    };
    std::vector<RecordedLaunch> launches;
    void ShellExecute(HWND owner, const std::wstring& operation, const std::wstring& file,
                      const std::wstring& parameters, const std::wstring& directory, int show) override
    {
        launches.push_back({owner, operation, file, parameters, directory, show});
    }

    morvane::DateTime now = 46371.5;  // 2026-12-15 12:00
    // With followRealTime the clock runs on from now as real time passes.
    bool followRealTime = false;
    morvane::DateTime Now() const override
    {
        return followRealTime ? now + (RealMs() - startMs_) / 86400000.0 : now;
    }
    void AdvanceSeconds(double seconds) { now += seconds / 86400.0; }
    // Its moments lie on the system's clock as far from the system's now as
    // they are from its own: an alarm set for one rings after that long.
    double SystemUtc(double utc) const override
    {
        FILETIME system{};
        ::GetSystemTimePreciseAsFileTime(&system);
        return ui::FileTimeToMs(system) + (utc - NowUtc());
    }

    std::vector<RecordedBox> boxes;
    std::deque<int> answers;  // IDOK when empty
    // Runs while a box is "open", as the user's time in front of it.
    std::function<void()> whileBoxOpen;
    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) override
    {
        boxes.push_back({owner, text, caption, type});
        if (whileBoxOpen)
            whileBoxOpen();
        if (answers.empty())
            return IDOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<RecordedNotify> notifications;
    // The next adds the shell refuses, as at logon before it is up.
    int refusedIconAdds = 0;
    bool iconShown = false;
    bool NotifyIcon(DWORD message, NOTIFYICONDATAW& data) override
    {
        notifications.push_back({message, data.uFlags, data.szTip, data.uTimeout, data.szInfoTitle,
                                 data.dwInfoFlags, data.szInfo});
        if (message == NIM_ADD) {
            if (refusedIconAdds > 0) {
                --refusedIconAdds;
                return false;
            }
            iconShown = true;
        }
        if (message == NIM_DELETE)
            iconShown = false;
        return message != NIM_MODIFY || iconShown;
    }
    std::vector<RecordedNotify> Balloons() const
    {
        std::vector<RecordedNotify> result;
        for (const auto& n : notifications)
            if (n.flags & NIF_INFO)
                result.push_back(n);
        return result;
    }

    POINT cursor{100, 100};
    POINT CursorPos() override { return cursor; }

    struct RecordedPopup {
        HMENU menu;
        POINT at;
        HWND owner;
    };
    std::vector<RecordedPopup> popups;
    UINT popupAnswer = 0;
    UINT TrackPopupMenu(HMENU menu, POINT at, HWND owner) override
    {
        popups.push_back({menu, at, owner});
        return popupAnswer;
    }

    // The calls to the power seam, in the order made.
    std::vector<std::wstring> calls;
    // Of those, the requests themselves: what was asked of Windows.
    std::vector<std::wstring> Requests() const
    {
        std::vector<std::wstring> requests;
        for (const auto& call : calls)
            if (call.rfind(L"ExitWindowsEx", 0) == 0 || call == L"LockWorkStation" ||
                call.rfind(L"SetSuspendState", 0) == 0 || call.rfind(L"SendMessage", 0) == 0)
                requests.push_back(call);
        return requests;
    }
    bool openTokenFails = false;
    bool lookupFails = false;
    bool adjustFails = false;
    bool exitWindowsAccepted = true;
    bool suspendAccepted = true;
    bool hibernationAllowed = true;
    DWORD lastError = 0;
    // What the last error becomes once a token adjustment succeeds, as the real
    // call overwrites it; unset leaves it alone.
    std::optional<DWORD> lastErrorAfterAdjust;
    // What a refused ExitWindowsEx or SetSuspendState leaves as the last error.
    std::optional<DWORD> errorOnRefusal;
    HANDLE OpenProcessToken(DWORD access) override
    {
        calls.push_back(L"OpenProcessToken " + Hex(access));
        return openTokenFails ? nullptr : reinterpret_cast<HANDLE>(0x1234);
    }
    bool LookupPrivilege(const wchar_t* name, LUID& luid) override
    {
        calls.push_back(std::wstring(L"LookupPrivilege ") + name);
        luid = LUID{19, 0};
        return !lookupFails;
    }
    bool AdjustTokenPrivileges(HANDLE, const TOKEN_PRIVILEGES& state) override
    {
        calls.push_back(L"AdjustTokenPrivileges " + std::to_wstring(state.PrivilegeCount) + L" " +
                        Hex(state.Privileges[0].Attributes));
        if (!adjustFails && lastErrorAfterAdjust)
            lastError = *lastErrorAfterAdjust;
        return !adjustFails;
    }
    void CloseHandle(HANDLE) override { calls.push_back(L"CloseHandle"); }
    bool ExitWindowsEx(UINT flags, DWORD reason) override
    {
        calls.push_back(L"ExitWindowsEx " + Hex(flags) + L" " + std::to_wstring(reason));
        if (!exitWindowsAccepted && errorOnRefusal)
            lastError = *errorOnRefusal;
        return exitWindowsAccepted;
    }
    bool LockWorkStation() override
    {
        calls.push_back(L"LockWorkStation");
        return true;
    }
    bool SetSuspendState(bool hibernate, bool force, bool wakeupEventsDisabled) override
    {
        calls.push_back(L"SetSuspendState " + std::to_wstring(hibernate) + std::to_wstring(force) +
                        std::to_wstring(wakeupEventsDisabled));
        if (!suspendAccepted && errorOnRefusal)
            lastError = *errorOnRefusal;
        return suspendAccepted;
    }
    bool HibernationAllowed() override { return hibernationAllowed; }
    // Recorded, then really sent: the window's own handling is part of the path.
    LRESULT SendWindowMessage(HWND window, UINT message, WPARAM wp, LPARAM lp) override
    {
        calls.push_back(L"SendMessage " + Hex(message) + L" " + Hex(static_cast<unsigned long>(wp)) + L" " +
                        std::to_wstring(lp));
        return ::SendMessageW(window, message, wp, lp);
    }
    DWORD LastError() override { return lastError; }
    int exitCode = -1;
    void ExitProcess(UINT code) override { exitCode = static_cast<int>(code); }

    static std::wstring Hex(unsigned long value)
    {
        wchar_t text[16];
        swprintf(text, 16, L"0x%lx", value);
        return text;
    }

private:
    const ui::Platform platform_{*this, *this, *this, *this};
    // The performance counter: the tick count may move in steps of 16 ms,
    // coarser than the alarm it should agree with.
    static double RealMs()
    {
        LARGE_INTEGER count, frequency;
        ::QueryPerformanceCounter(&count);
        ::QueryPerformanceFrequency(&frequency);
        return static_cast<double>(count.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
    }
    const double startMs_ = RealMs();
};
