#pragma once
// A clock that only moves when told, or runs on with real time when asked to.

#include <windows.h>

#include "common/clock.h"
#include "fake_time.h"
#include "win32/system_time.h"

class FakeClock : public morvane::Clock {
public:
    explicit FakeClock(FakeTime& time) : now(time.now) {}
    // The wall clock's reading: setting it sets the clock, and no time passes.
    morvane::DateTime& now;
    // With followRealTime the clock runs on from now as real time passes.
    bool followRealTime = false;
    morvane::DateTime Now() const override { return followRealTime ? now + (RealMs() - startMs_) / 86400000.0 : now; }
    // Its moments lie on the system's clock as far from the system's now as
    // they are from its own: an alarm set for one rings after that long.
    double SystemUtc(double utc) const override
    {
        FILETIME system{};
        ::GetSystemTimePreciseAsFileTime(&system);
        return ui::FileTimeToMs(system) + (utc - NowUtc());
    }

private:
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
