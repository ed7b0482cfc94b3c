#pragma once
// Popup menus that are recorded instead of opened, with a scripted pick, and a
// pointer that stays where the test puts it.

#include <windows.h>

#include <vector>

#include "win32/platform.h"

class FakeContextMenus : public ui::ContextMenus {
public:
    POINT cursor{100, 100};
    POINT CursorPos() override { return cursor; }

    struct RecordedPopup {
        HMENU menu;
        POINT at;
        HWND owner;
        UINT layout;
    };
    std::vector<RecordedPopup> popups;
    UINT popupAnswer = 0;  // the command picked; 0 closes the menu unpicked
    UINT TrackPopupMenu(HMENU menu, POINT at, HWND owner, UINT layout) override
    {
        popups.push_back({menu, at, owner, layout});
        return popupAnswer;
    }
};
