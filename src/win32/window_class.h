#pragma once
// The window classes of the program's own windows: each is registered once, the
// first time a window of it is made, and every one is unregistered at exit,
// the icons loaded for it destroyed after it.

#include <windows.h>

namespace ui {

struct WindowClass {
    const wchar_t* name = nullptr;
    WNDPROC procedure = nullptr;
    bool arrowCursor = false;
    bool buttonFaceBackground = false;
    bool programIcon = false;
};

// Does nothing for a class already registered; a class the system refuses is
// raised as an error.
void RegisterWindowClass(const WindowClass& windowClass);

}  // namespace ui
