#pragma once
// Window messages sent through the system: recorded, then really sent, since the
// window's own handling is part of the path.

#include <windows.h>

#include <string>

#include "call_log.h"
#include "win32/platform.h"

class FakeWindowMessages : public ui::WindowMessages {
public:
    // Records into log, which may be the power fake's, so that the monitor's
    // request stands in order among the other power requests.
    explicit FakeWindowMessages(CallLog& log) : log_(log) {}
    LRESULT SendWindowMessage(HWND window, UINT message, WPARAM wp, LPARAM lp) override
    {
        log_.push_back(L"SendMessage " + Hex(message) + L" " + Hex(static_cast<unsigned long>(wp)) + L" " +
                       std::to_wstring(lp));
        return ::SendMessageW(window, message, wp, lp);
    }

private:
    CallLog& log_;
};
