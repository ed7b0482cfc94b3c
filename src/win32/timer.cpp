/*
 * Runs a form's timer on the form's own window: the constructor takes an id and registers the
 * object under it, and the system timer starts only with SetEnabled or Schedule.
 */
#include "win32/timer.h"

#include "win32/form.h"

namespace ui {

Timer::Timer(Form* owner, std::wstring name, UINT intervalMs)
    : Component(owner, std::move(name), Kind::Timer), id_(owner->NewCommandId()), interval_(intervalMs)
{
    owner->RegisterTimer(id_, this);
}

Timer::~Timer()
{
    if (enabled_)
        ::KillTimer(Owner()->Handle(), id_);
}

void Timer::SetEnabled(bool enabled)
{
    // No KillTimer first: SetTimer with the same window and id replaces a running timer.
    if (enabled)
        ::SetTimer(Owner()->Handle(), id_, interval_, nullptr);
    else if (enabled_)
        ::KillTimer(Owner()->Handle(), id_);
    enabled_ = enabled;
}

void Timer::Schedule(UINT intervalMs)
{
    interval_ = intervalMs;
    SetEnabled(true);
}

void Timer::Fire()
{
    if (!enabled_)
        return;  // a WM_TIMER already queued when the timer was stopped
    ++fired_;
    if (OnTimer)
        OnTimer();
}

}  // namespace ui
