#pragma once
// A precise one-shot alarm: a waitable timer that the message loop waits on,
// for a moment that must be met to the millisecond (a window timer may come
// 10 to 16 ms late on Windows). Modal loops of the system do not wait on it, so
// whoever sets it keeps a window timer for the same moment as a fallback.
//
// It is set for a moment of the clock, not after a while: when the clock is
// set forward or back, the system moves the alarm with it. A change of time
// zone moves the moment itself, so the owner sets it again then. A waitable
// timer may still ring a millisecond or more late, so the alarm has it ring a
// few milliseconds early and waits out the rest awake, watching the same clock.

#include <windows.h>

#include <functional>

#include "common/clock.h"
#include "win32/handles.h"
#include "win32/platform.h"

namespace ui {

class Waitables;

// A moment on the clock to be woken at, precisely, and whether it wakes a
// sleeping computer: the system's waitable timer, or a test's.
class WakeAlarm {
public:
    virtual ~WakeAlarm() = default;
    // Rings once when the clock reaches the given moment on its UTC time line
    // (fractions count), at once if it has; replaces any earlier setting. The
    // clock must outlive the setting. With wake, a sleeping computer wakes for
    // it where the system can resume on a timer.
    virtual void SetAt(double utc, const morvane::Clock& clock, bool wake) = 0;
    virtual void Cancel() = 0;
    // Set, asked to wake the computer, and the system did not say it cannot.
    virtual bool Wakes() const = 0;
    // Set, asked to wake the computer, and the system said it cannot resume.
    virtual bool WakeRefused() const = 0;

    std::function<void()> OnRing;
};

class Alarm : public WakeAlarm {
public:
    // Rings from the given loop, which must outlive it, as must the power seam
    // that sets its timer.
    Alarm(Waitables& loop, Power& power);
    ~Alarm() override;
    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;

    void SetAt(double utc, const morvane::Clock& clock, bool wake) override;
    void Cancel() override;
    bool Wakes() const override { return set_ && wakes_; }
    bool WakeRefused() const override { return set_ && wakeRefused_; }

private:
    void Ring();
    Waitables& loop_;
    Power& power_;
    UniqueHandle timer_;
    double due_ = 0;  // the moment to ring, on the clock's UTC time line
    const morvane::Clock* clock_ = nullptr;
    bool set_ = false;
    bool wakes_ = false;
    bool wakeRefused_ = false;
};

}  // namespace ui
