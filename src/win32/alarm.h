#pragma once
// A precise one-shot alarm: a waitable timer that the message loop waits on,
// for a moment that must be met to the millisecond (a window timer may come
// 10 to 16 ms late on Windows). Modal loops of the system do not wait on it, so
// whoever sets it keeps a window timer for the same moment as a fallback.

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
    bool set_ = false;
};

}  // namespace ui
