#pragma once
// Everything the program does to the world outside its own windows goes through
// World: the clock, modal message boxes, the notification area, the cursor.
// The default is the real system; tests install a fake that records calls,
// scripts answers and moves time.

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "schedule/date_time.h"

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
};

class RealWorld : public World {
public:
    morvane::DateTime Now() override;
    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) override;
    bool NotifyIcon(DWORD message, NOTIFYICONDATAW& data) override;
    POINT CursorPos() override;
};

// The world in use; the real one unless a test installed another.
World& TheWorld();
// Installs a world (nullptr puts the real one back). The caller keeps ownership.
void SetWorld(World* world);

}  // namespace ui
