#include "win32/alarm.h"

#include <cmath>

#include "win32/application.h"
#include "win32/system_time.h"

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

Alarm::Alarm(Waitables& loop, Power& power) : loop_(loop), power_(power)
{
    // High resolution where the system offers it (Windows 10 1803 on), else the
    // ordinary kind.
    timer_.Reset(::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS));
    if (!timer_)
        timer_.Reset(::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
    if (timer_)
        loop_.AddWaitable(timer_.Get(), [this] { Ring(); });
}

Alarm::~Alarm()
{
    if (timer_)
        loop_.RemoveWaitable(timer_.Get());
}

void Alarm::SetAt(double utc, const morvane::Clock& clock, bool wake)
{
    if (!timer_)
        return;
    due_ = utc;
    clock_ = &clock;
    // An absolute due time, which the system keeps on its clock as that moves.
    const FILETIME systemDue = MsToFileTime(clock.SystemUtc(utc - kEarlyMs));
    LARGE_INTEGER due;
    due.LowPart = systemDue.dwLowDateTime;
    due.HighPart = static_cast<LONG>(systemDue.dwHighDateTime);
    set_ = power_.SetWaitableTimer(timer_.Get(), due, wake);
    if (!set_) {
        // A timer that refuses an absolute time (a high-resolution one may)
        // waits the distance instead; the owner sets it again when told that
        // the clock changed. Relative due times are negative.
        due.QuadPart = -static_cast<LONGLONG>(std::ceil(std::fmax(utc - kEarlyMs - clock.NowUtc(), 0.0) * 10000.0));
        if (due.QuadPart == 0)
            due.QuadPart = -1;
        set_ = power_.SetWaitableTimer(timer_.Get(), due, wake);
    }
    // The timer is set either way: only the wake is lost.
    wakeRefused_ = set_ && wake && power_.LastError() == ERROR_NOT_SUPPORTED;
    wakes_ = set_ && wake && !wakeRefused_;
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
    // alarm sets it again. The wait is bounded on the performance counter too,
    // in case the clock stands still.
    const double start = CounterMs();
    for (double left = due_ - clock_->NowUtc(); left > 0 && left <= 2 * kEarlyMs && CounterMs() - start <= 2 * kEarlyMs;
         left = due_ - clock_->NowUtc())
        YieldProcessor();
    if (OnRing)
        OnRing();
}

}  // namespace ui
