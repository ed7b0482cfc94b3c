#pragma once
// The shell as tests see it: the special folders lie in a folder of the fake's
// own on the real file system, the locale says what the test wants, and the
// notification area and the launches are recorded.

#include <windows.h>

#include <shlobj.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "win32/file_kinds.h"
#include "win32/platform.h"

struct RecordedNotify {
    DWORD message;
    UINT flags;
    std::wstring tip;
    UINT timeout;
    std::wstring title;
    DWORD infoFlags;
    std::wstring info;
    HICON icon;
};

class FakeShell : public ui::Shell {
public:
    FakeShell()
    {
        static int serial = 0;
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        root = std::wstring(temp) + L"morvane-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
               std::to_wstring(++serial);
        // Wine hands out the same process ids run after run: a run that
        // crashed may have left files here.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        std::filesystem::create_directories(root + L"\\AppData");
        std::filesystem::create_directories(root + L"\\Startup");
        std::filesystem::create_directories(root + L"\\Program");
        folders[CSIDL_APPDATA] = root + L"\\AppData";
        folders[CSIDL_STARTUP] = root + L"\\Startup";
        executablePath = root + L"\\Program\\morvane.exe";
    }
    ~FakeShell() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    FakeShell(const FakeShell&) = delete;
    FakeShell& operator=(const FakeShell&) = delete;

    std::wstring root;
    std::map<int, std::wstring> folders;  // a missing entry is a failed lookup
    std::wstring executablePath;
    std::wstring SpecialFolderPath(int csidl) override
    {
        const auto it = folders.find(csidl);
        return it == folders.end() ? L"" : it->second;
    }
    std::wstring ExecutablePath() override { return executablePath; }
    // The file system is real: each fake has a folder of its own.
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
    // Folders that take no new files, as a write-protected stick; the others are asked for real.
    std::set<std::wstring> readOnlyFolders;
    bool TakesNewFiles(const std::wstring& folder) override
    {
        return !readOnlyFolders.contains(folder) && ui::TakesNewFiles(folder);
    }
    // The user's language; "0409" (US English) unless a test says otherwise.
    std::wstring languageCode = L"0409";
    // Other items of the locale (the days' names, the first day of the week);
    // none unless a test gives them.
    std::map<LCTYPE, std::wstring> localeInfo;
    std::wstring UserLocaleInfo(LCTYPE type) override
    {
        if (type == LOCALE_ILANGUAGE)
            return languageCode;
        const auto found = localeInfo.find(type);
        return found == localeInfo.end() ? L"" : found->second;
    }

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

    std::vector<RecordedNotify> notifications;
    // The next adds the shell refuses, as at logon before it is up.
    int refusedIconAdds = 0;
    bool iconShown = false;
    // The protocol versions asked for, kept apart from what the icon shows.
    std::vector<UINT> versionsSet;
    bool refuseVersions = false;  // as a shell older than the protocol does
    bool NotifyIcon(DWORD message, NOTIFYICONDATAW& data) override
    {
        if (message == NIM_SETVERSION) {
            versionsSet.push_back(data.uVersion);
            return iconShown && !refuseVersions;
        }
        notifications.push_back({message, data.uFlags, data.szTip, data.uTimeout, data.szInfoTitle, data.dwInfoFlags,
                                 data.szInfo, data.hIcon});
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
};
