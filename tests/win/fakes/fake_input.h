#pragma once
// Input that happened when the test says, on a tick the test moves.

#include <windows.h>

#include "fake_time.h"
#include "win32/platform.h"

class FakeInput : public ui::Input {
public:
    explicit FakeInput(FakeTime& time) : tickCount(time.tick), lastInputTick(time.tick) {}
    // The time's tick, the wrap at 2^32 included.
    DWORD& tickCount;
    DWORD lastInputTick;
    bool displayHeld = false;
    // The window the keyboards' and mice's raw input goes to; nullptr while
    // nobody listens. Each listening and each letting go is counted.
    HWND listener = nullptr;
    int listens = 0;
    int stops = 0;
    bool refuseListening = false;
    void InputNow() { lastInputTick = tickCount; }
    DWORD LastInputTick() override { return lastInputTick; }
    DWORD TickCount() override { return tickCount; }
    bool DisplayHeldOn() override { return displayHeld; }
    bool ListenToKeyboardMouse(HWND window) override
    {
        ++listens;
        if (refuseListening)
            return false;
        listener = window;
        return true;
    }
    void StopListeningToKeyboardMouse() override
    {
        ++stops;
        listener = nullptr;
    }
};
