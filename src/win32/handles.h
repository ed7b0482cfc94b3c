/*
 * Ties the life of a system handle or COM reference to a C++ object, so that it is given back on
 * each way out of a scope. Unique does the work for handles, while a traits struct supplies the
 * handle type, the empty value and the closing call. ComPtr follows the same pattern with Release.
 */
#pragma once
// Owning wrappers for the Win32 handles and COM pointers the program keeps.
// Copying is deleted; moving hands the handle over.

#include <windows.h>

#include <utility>

namespace ui {

template <typename Traits>
class Unique {
public:
    using Handle = typename Traits::Handle;

    Unique() = default;
    // Takes the handle over: nothing else may close it from here on.
    explicit Unique(Handle handle) : handle_(handle) {}
    ~Unique() { Reset(); }

    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    // The source is left empty, so its destructor closes nothing.
    Unique(Unique&& other) noexcept : handle_(std::exchange(other.handle_, Traits::Invalid())) {}
    Unique& operator=(Unique&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.handle_, Traits::Invalid()));
        return *this;
    }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::Invalid(); }
    // Gives the handle up without closing it; the caller must see to that.
    Handle Release() { return std::exchange(handle_, Traits::Invalid()); }
    // Must not be given the handle already held, which would be closed and then kept. During Close
    // the wrapper still holds the old value, so it tests true while DestroyWindow sends its
    // messages.
    void Reset(Handle handle = Traits::Invalid())
    {
        if (handle_ != Traits::Invalid())
            Traits::Close(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = Traits::Invalid();
};

struct KernelHandleTraits {
    using Handle = HANDLE;
    // Null alone counts as empty. CreateFileW fails with INVALID_HANDLE_VALUE, so its result has
    // to be checked before it is wrapped.
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::CloseHandle(h); }
};

struct WindowTraits {
    using Handle = HWND;
    static Handle Invalid() { return nullptr; }
    // Windows lets only the thread that made a window destroy it.
    static void Close(Handle h) { ::DestroyWindow(h); }
};

struct FontTraits {
    using Handle = HFONT;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::DeleteObject(h); }
};

struct MenuTraits {
    using Handle = HMENU;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::DestroyMenu(h); }
};

struct IconTraits {
    using Handle = HICON;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::DestroyIcon(h); }
};

using UniqueHandle = Unique<KernelHandleTraits>;
using UniqueWindow = Unique<WindowTraits>;
using UniqueFont = Unique<FontTraits>;
using UniqueMenu = Unique<MenuTraits>;
using UniqueIcon = Unique<IconTraits>;

// A COM interface pointer that releases what it holds.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        if (this != &other) {
            Reset();
            ptr_ = std::exchange(other.ptr_, nullptr);
        }
        return *this;
    }

    T* Get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    // For the out-parameter of creation and QueryInterface calls.
    T** Put()
    {
        // Drops the old reference first, since the callee overwrites the pointer without releasing
        // it.
        Reset();
        return &ptr_;
    }
    void Reset()
    {
        // The member is null before Release runs, so code reached from there finds this pointer
        // already empty.
        if (ptr_)
            std::exchange(ptr_, nullptr)->Release();
    }

private:
    T* ptr_ = nullptr;
};

}  // namespace ui
