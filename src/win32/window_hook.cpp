/*
 * Puts HookedProc in place of a window's procedure at the first hook, and keeps that procedure and
 * the hooks in a HookChain the window's user data points to. A message enters at the newest hook,
 * and each hook decides whether to call next, which goes one place down until the original
 * procedure answers. After WM_NCDESTROY the chain is freed.
 */
#include "win32/window_hook.h"

#include <memory>
#include <utility>
#include <vector>

namespace ui {

struct HookChain {
    WNDPROC original = nullptr;
    std::vector<std::pair<HookProc, void*>> hooks;  // oldest first

    // With two hooks, a count of 2 runs hooks[1], its next calls with 1 and runs hooks[0], and
    // that one's next calls with 0, the original procedure.
    LRESULT Call(size_t count, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (count == 0)
            return ::CallWindowProcW(original, hwnd, msg, wp, lp);
        // Copied, not referenced: a hook that adds another may make the vector move its elements.
        const auto [proc, context] = hooks[count - 1];
        return proc(hwnd, msg, wp, lp, context, NextProc(*this, count - 1));
    }
};

LRESULT NextProc::operator()(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) const
{
    return chain_.Call(below_, hwnd, msg, wp, lp);
}

namespace {

// The window owns its chain from the hook that makes it to its last message.
HookChain* ChainOf(HWND hwnd) { return reinterpret_cast<HookChain*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

HookChain& GiveChain(HWND hwnd, std::unique_ptr<HookChain> chain)
{
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(chain.get()));
    return *chain.release();
}

std::unique_ptr<HookChain> TakeChain(HWND hwnd)
{
    std::unique_ptr<HookChain> chain(ChainOf(hwnd));
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return chain;
}

LRESULT CALLBACK HookedProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    HookChain* chain = ChainOf(hwnd);
    if (!chain)
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    const LRESULT result = chain->Call(chain->hooks.size(), hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        // The window's last message: its own procedure back, the chain gone.
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain->original));
        // The returned pointer is dropped here, which deletes the chain; Call must have returned
        // first, as each NextProc refers to it.
        TakeChain(hwnd);
    }
    return result;
}

}  // namespace

void HookWindow(HWND hwnd, HookProc proc, void* context)
{
    HookChain* chain = ChainOf(hwnd);
    if (!chain) {
        chain = &GiveChain(hwnd, std::make_unique<HookChain>());
        chain->original = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookedProc)));
    }
    chain->hooks.emplace_back(proc, context);
}

}  // namespace ui
