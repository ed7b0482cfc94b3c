/*
 * Answers a window's request for its accessibility object with the system's standard client object
 * wrapped in one that can give another name, role and value. AnswerGetObject loads the library
 * functions on first use, creates the standard object, wraps it in a NamedObject and turns that
 * into the message result. From then on the caller's reference keeps the wrapper alive, and calls
 * it does not answer itself go on to the standard object. A result of 0 means that no object was
 * given.
 */
#include "win32/accessible.h"

#include <oleacc.h>

#include <atomic>
#include <utility>

#include "win32/handles.h"

namespace ui {

namespace {

// Looked up when a screen reader first asks: most starts never need the library.
struct AccessibilityLibrary {
    // Each stays null when its library or export is missing. AnswerGetObject checks all three
    // before it makes a NamedObject, which is why Answer can call allocString without a check.
    decltype(&::CreateStdAccessibleObject) createStandardObject = nullptr;
    decltype(&::LresultFromObject) resultFromObject = nullptr;
    decltype(&::SysAllocStringLen) allocString = nullptr;
};

template <typename Function>
Function Lookup(HMODULE module, const char* name)
{
    // The step through void* keeps compilers from warning about a cast between unrelated function
    // types.
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

const AccessibilityLibrary& Library()
{
    // The initializer runs once, on the first call, even if several threads arrive together. The
    // libraries are never freed, so the pointers stay good for as long as the process runs.
    static const AccessibilityLibrary library = [] {
        // The object is handed over through COM; the program has no use for it otherwise.
        (void)::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        const HMODULE oleacc = ::LoadLibraryW(L"oleacc.dll");
        const HMODULE oleaut = ::LoadLibraryW(L"oleaut32.dll");
        AccessibilityLibrary found;
        found.createStandardObject = Lookup<decltype(found.createStandardObject)>(oleacc, "CreateStdAccessibleObject");
        found.resultFromObject = Lookup<decltype(found.resultFromObject)>(oleacc, "LresultFromObject");
        found.allocString = Lookup<decltype(found.allocString)>(oleaut, "SysAllocStringLen");
        return found;
    }();
    return library;
}

// A child id in any other variant type, or other than CHILDID_SELF, means a part of the window,
// and the standard object answers for it.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

std::wstring TextOf(HWND window)
{
    // The extra unit is for the NUL that GetWindowTextW writes but does not count: for "Hour" the
    // buffer has 5 units, the call returns 4, and the resize drops the rest. A failed call returns
    // 0 and leaves an empty string.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The standard object with the name, role and value put in front of it.
class NamedObject final : public IAccessible {
public:
    NamedObject(HWND window, ComPtr<IAccessible> standard, std::weak_ptr<const SpokenName> name, LONG role)
        : window_(window), standard_(std::move(standard)), name_(std::move(name)), role_(role)
    {
    }

    // IUnknown. The standard object's other interfaces (its children, its
    // window) are its own: they say nothing of the name.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        // IAccessible derives from IDispatch and that from IUnknown, in a single line, so one
        // pointer serves all three. Answering IUnknown here also gives the wrapper an identity of
        // its own.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return standard_->QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because no member may be read after the delete.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override
    {
        return standard_->Invoke(id, iid, locale, flags, params, result, exception, argumentError);
    }

    // What this object says of its own.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        // The lock holds the name's source alive through the call below. Once its owner has let it
        // go, or when it holds no function, the standard name is given.
        const auto source = name_.lock();
        if (!name || !IsSelf(child) || !source || !*source)
            return standard_->get_accName(child, name);
        return Answer(name, (*source)());
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        // A role of 0 means that the window keeps its standard role.
        if (!role || !IsSelf(child) || role_ == 0)
            return standard_->get_accRole(child, role);
        role->vt = VT_I4;
        role->lVal = role_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        // The standard object is asked first, and its value wins when it has one. The window's
        // text steps in only on another result or a null string, and when that text is empty too,
        // the standard result is returned unchanged.
        const HRESULT standard = standard_->get_accValue(child, value);
        if (!value || !IsSelf(child) || (standard == S_OK && *value))
            return standard;
        // A field whose name is no longer its text still tells what it holds.
        const std::wstring text = TextOf(window_);
        return text.empty() ? standard : Answer(value, text);
    }

    // The rest is the standard object's.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override
    {
        return standard_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override
    {
        return standard_->get_accHelp(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override
    {
        return standard_->get_accKeyboardShortcut(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* text) override
    {
        return standard_->get_accDefaultAction(child, text);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override
    {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return standard_->put_accValue(child, value);
    }

private:
    // Private, so that the object can live only on the heap and end only through Release.
    ~NamedObject() = default;

    // The string is allocated with its length, so a NUL inside the text does not cut it. The
    // caller owns it and frees it, as with any BSTR handed out by COM.
    static HRESULT Answer(BSTR* out, const std::wstring& text)
    {
        *out = Library().allocString(text.c_str(), static_cast<UINT>(text.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    HWND window_;
    ComPtr<IAccessible> standard_;
    // Weak, because a screen reader may hold this object longer than the name's owner lives.
    std::weak_ptr<const SpokenName> name_;
    LONG role_;
    std::atomic<ULONG> references_{1};
};

}  // namespace

LRESULT AnswerGetObject(HWND window, WPARAM wp, LPARAM lp, const std::weak_ptr<const SpokenName>& name, LONG role)
{
    // The id is a 32-bit signed number, and the cast drops the upper half of a 64-bit lp:
    // 0x00000000FFFFFFFC becomes -4, which is OBJID_CLIENT. Without it, an id that was not
    // sign-extended would not match.
    if (static_cast<LONG>(lp) != OBJID_CLIENT)
        return 0;
    const AccessibilityLibrary& library = Library();
    if (!library.createStandardObject || !library.resultFromObject || !library.allocString)
        return 0;
    ComPtr<IAccessible> standard;
    if (FAILED(library.createStandardObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                            reinterpret_cast<void**>(standard.Put()))) ||
        !standard)
        return 0;
    // The new object starts with one reference, held by this function.
    auto* named = new NamedObject(window, std::move(standard), name, role);
    // The result holds its own reference (a marshalled one, or the object itself).
    const LRESULT result = library.resultFromObject(__uuidof(IAccessible), wp, named);
    // Gives up this function's reference. If no result was made, this is the last one and deletes
    // the object, so named must not be used below.
    named->Release();
    // A negative result is a failed HRESULT, not an object, and must not reach the asker as one.
    return result < 0 ? 0 : result;
}

}  // namespace ui
