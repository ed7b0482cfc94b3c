#pragma once
// Procedures put in front of a window's own, as the system's subclassing does,
// with the chain kept in the window's user data. The system keeps its
// subclass list in a window property, and Wine fetches a property from its
// server at every message: a form's start sends its controls hundreds.
//
// For windows of classes that leave their user data to the program: the
// system's controls do.

#include <windows.h>

#include <cstddef>

namespace ui {

struct HookChain;
class NextProc;

// Returns what the message returns; next(...) passes it on down the chain.
using HookProc = LRESULT (*)(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, void* context, const NextProc& next);

class NextProc {
public:
    LRESULT operator()(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) const;

private:
    friend struct HookChain;
    NextProc(HookChain& chain, size_t below) : chain_(chain), below_(below) {}
    HookChain& chain_;
    size_t below_;  // the hooks below this one; none left: the window's own procedure
};

// The newest hook sees a message first. The chain goes with the window.
void HookWindow(HWND hwnd, HookProc proc, void* context);

}  // namespace ui
