#pragma once
// Input that happened when the test says, on a tick the test moves.

#include <windows.h>

#include "win32/platform.h"

class FakeInput : public ui::Input {
public:
    DWORD tickCount = 1'000'000;
    DWORD lastInputTick = 1'000'000;
    bool displayHeld = false;
    // Moves the tick on, the wrap at 2^32 included, with no input meanwhile.
    void AdvanceTicks(DWORD ms) { tickCount += ms; }
    void InputNow() { lastInputTick = tickCount; }
    DWORD LastInputTick() override { return lastInputTick; }
    DWORD TickCount() override { return tickCount; }
    bool DisplayHeldOn() override { return displayHeld; }
};
