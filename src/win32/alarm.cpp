#include "win32/alarm.h"

#include <cmath>

#include "win32/application.h"

namespace ui {

namespace {
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// How much earlier than asked the system timer rings. The alarm spends this
// awake once per ringing, which is at most once per task.
constexpr double kEarlyMs = 2;

// Milliseconds on the performance counter, which neither jumps nor slews.
double CounterMs()
{
    LARGE_INTEGER count, frequency;
    ::QueryPerformanceCounter(&count);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}
}  // namespace

Alarm::Alarm()
{
    // High resolution where the system offers it (Windows 10 1803 on), else the
    // ordinary kind.
    timer_.Reset(::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS));
    if (!timer_)
        timer_.Reset(::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
    if (timer_)
        App().AddWaitable(timer_.Get(), [this] { Ring(); });
}

Alarm::~Alarm()
{
    if (timer_)
        App().RemoveWaitable(timer_.Get());
}

void Alarm::Set(double milliseconds)
{
    if (!timer_)
        return;
    milliseconds = std::fmax(milliseconds, 0.0);
    dueMs_ = CounterMs() + milliseconds;
    // Relative due times are negative, in units of 100 ns.
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>(std::ceil(std::fmax(milliseconds - kEarlyMs, 0.0) * 10000.0));
    if (due.QuadPart == 0)
        due.QuadPart = -1;
    set_ = ::SetWaitableTimer(timer_.Get(), &due, 0, nullptr, nullptr, FALSE) != FALSE;
}

void Alarm::Cancel()
{
    if (timer_ && set_)
        ::CancelWaitableTimer(timer_.Get());
    set_ = false;
}

void Alarm::Ring()
{
    if (!set_)
        return;
    set_ = false;
    // The last milliseconds, awake: sleeping them could oversleep the moment.
    // A ring far earlier than asked is passed on at once; whoever set the
    // alarm sets it again.
    for (double left = dueMs_ - CounterMs(); left > 0 && left <= 2 * kEarlyMs; left = dueMs_ - CounterMs())
        YieldProcessor();
    if (OnRing)
        OnRing();
}

}  // namespace ui
