#pragma once
// The clipboard and its memory, each let go when the scope that took it ends:
// an exception while its text is copied out must leave neither open nor
// locked, or no other program could use the clipboard until this one ends.

#include <windows.h>

namespace ui {

// Opened() is false when another window holds the clipboard.
class ClipboardScope {
public:
    explicit ClipboardScope(HWND owner) : opened_(::OpenClipboard(owner) != FALSE) {}
    ~ClipboardScope()
    {
        if (opened_)
            ::CloseClipboard();
    }
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;

    bool Opened() const { return opened_; }

private:
    bool opened_;
};

// Global memory locked for reading; Get() is nullptr when it cannot be.
template <typename T>
class GlobalLockScope {
public:
    explicit GlobalLockScope(HGLOBAL memory) : memory_(memory), data_(static_cast<T*>(::GlobalLock(memory))) {}
    ~GlobalLockScope()
    {
        if (data_)
            ::GlobalUnlock(memory_);
    }
    GlobalLockScope(const GlobalLockScope&) = delete;
    GlobalLockScope& operator=(const GlobalLockScope&) = delete;

    T* Get() const { return data_; }

private:
    HGLOBAL memory_;
    T* data_;
};

}  // namespace ui
