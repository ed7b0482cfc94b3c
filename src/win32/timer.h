#pragma once
// A window timer of a form, created disabled.

#include <windows.h>

#include <functional>

#include "win32/component.h"

namespace ui {

class Timer : public Component {
public:
    Timer(Form* owner, std::wstring name, UINT intervalMs);
    ~Timer() override;

    bool IsEnabled() const { return enabled_; }
    // Enabling starts a new period, also when the timer was running.
    void SetEnabled(bool enabled);
    // Enables the timer with a new interval, starting a new period.
    void Schedule(UINT intervalMs);
    UINT Interval() const { return interval_; }
    // The WM_TIMER identifier on the owner's window.
    UINT_PTR Id() const { return id_; }
    // How many times the timer has fired so far.
    unsigned long FireCount() const { return fired_; }

    std::function<void()> OnTimer;
    void Fire();

private:
    UINT_PTR id_;
    UINT interval_;
    bool enabled_ = false;
    unsigned long fired_ = 0;
};

}  // namespace ui
