#include "win32/alarm.h"

#include <cmath>

#include "win32/application.h"

namespace ui {

namespace {
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif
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
    // Relative due times are negative, in units of 100 ns.
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>(std::ceil(std::fmax(milliseconds, 0.0) * 10000.0));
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
    if (OnRing)
        OnRing();
}

}  // namespace ui
