#pragma once
// One time for every fake that reads it: the wall clock and the tick count move
// on together as time passes, while setting the clock moves the wall clock alone,
// as a user or a time server does.

#include <windows.h>

#include <cmath>

#include "common/date_time.h"

struct FakeTime {
    morvane::DateTime now = 46371.5;  // 2026-12-15 12:00, local
    DWORD tick = 1'000'000;           // GetTickCount's milliseconds, wrapping at 2^32
    // Time passes: the wall clock and the tick alike.
    void AdvanceSeconds(double seconds)
    {
        now += seconds / 86400.0;
        tick += static_cast<DWORD>(std::llround(seconds * 1000.0));
    }
    // The tick alone, as when a test looks at what only the tick decides.
    void AdvanceTicks(DWORD ms) { tick += ms; }
};
