#pragma once
// Scopes for drawing: each undoes on leaving what it did on entering, so that
// a return or an exception in the middle of a paint leaves neither the window
// waiting to be validated nor a device context holding an object of ours.

#include <windows.h>

#include "win32/handles.h"

namespace ui {

// A device context of the program's own making (CreateCompatibleDC).
struct MemoryDcTraits {
    using Handle = HDC;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::DeleteDC(h); }
};
using UniqueMemoryDc = Unique<MemoryDcTraits>;

// BeginPaint and its EndPaint.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window), dc_(::BeginPaint(window, &paint_)) {}
    ~PaintScope() { ::EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    HDC Dc() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// An object selected into a device context, the one it replaced put back on
// leaving. Selecting nothing (a null object) leaves the context as it is.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? ::SelectObject(dc, object) : nullptr) {}
    ~SelectedObject()
    {
        if (previous_)
            ::SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace ui
