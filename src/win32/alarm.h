#pragma once
// A precise one-shot alarm: a waitable timer that the message loop waits on,
// for a moment that must be met to the millisecond (a window timer may come
// 10 to 16 ms late on Windows). Modal loops of the system do not wait on it, so
// whoever sets it keeps a window timer for the same moment as a fallback.
//
// A waitable timer itself may still ring a millisecond or more late, so the
// alarm has it ring a few milliseconds early and waits out the rest awake.

#include <windows.h>

#include <functional>

#include "win32/handles.h"

namespace ui {

class Alarm {
public:
    Alarm();
    ~Alarm();
    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;

    // Rings once after the given milliseconds (fractions count); replaces any
    // earlier setting.
    void Set(double milliseconds);
    void Cancel();

    std::function<void()> OnRing;

private:
    void Ring();
    UniqueHandle timer_;
    double dueMs_ = 0;  // the moment to ring, in milliseconds of the performance counter
    bool set_ = false;
};

}  // namespace ui
