#pragma once
// A window timer of a form, created disabled.

#include <windows.h>

#include <functional>

#include "win32/component.h"

namespace ui {

// What a piece of the program that must look again later needs of a timer: to
// be called once a while from now, or not at all. The window's timer, or a
// test's that keeps time of its own.
class TickTimer {
public:
    virtual ~TickTimer() = default;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // Calls OnTimer after the interval, and again each interval until disabled or
    // scheduled anew.
    virtual void Schedule(UINT intervalMs) = 0;

    std::function<void()> OnTimer;
};

class Timer : public Component, public TickTimer {
public:
    Timer(Form* owner, std::wstring name, UINT intervalMs);
    ~Timer() override;

    bool IsEnabled() const override { return enabled_; }
    // Enabling starts a new period, also when the timer was running.
    void SetEnabled(bool enabled) override;
    // Enables the timer with a new interval, starting a new period.
    void Schedule(UINT intervalMs) override;
    UINT Interval() const { return interval_; }
    // The WM_TIMER identifier on the owner's window.
    UINT_PTR Id() const { return id_; }
    // How many times the timer has fired so far.
    unsigned long FireCount() const { return fired_; }

    void Fire();

private:
    UINT_PTR id_;
    UINT interval_;
    bool enabled_ = false;
    unsigned long fired_ = 0;
};

}  // namespace ui
