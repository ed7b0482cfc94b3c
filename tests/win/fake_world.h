#pragma once
// A World for window tests: it records what the program asks of the system,
// answers message boxes from a script and keeps a clock that only moves when told.

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "win32/world.h"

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

class FakeWorld : public ui::World {
public:
    FakeWorld() { ui::SetWorld(this); }
    ~FakeWorld() override { ui::SetWorld(nullptr); }

    morvane::DateTime now = 46371.5;  // 2026-12-15 12:00
    morvane::DateTime Now() override { return now; }
    void AdvanceSeconds(double seconds) { now += seconds / 86400.0; }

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
    bool NotifyIcon(DWORD message, NOTIFYICONDATAW& data) override
    {
        notifications.push_back({message, data.uFlags, data.szTip, data.uTimeout, data.szInfoTitle,
                                 data.dwInfoFlags, data.szInfo});
        return true;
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
};
