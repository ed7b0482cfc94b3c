#include "win32/window_class.h"

#include <string>
#include <vector>

#include "win32/handles.h"
#include "win32/program_icon.h"
#include "win32/system_error.h"

namespace ui {

namespace {

// Lives until the static objects go: by then the windows are gone, and a class
// with a window left would only stay registered. The classes' icons are loaded
// unshared, so they are the program's to destroy; they go once no class is
// left to draw with them.
class RegisteredClasses {
public:
    RegisteredClasses() = default;
    RegisteredClasses(const RegisteredClasses&) = delete;
    RegisteredClasses& operator=(const RegisteredClasses&) = delete;
    ~RegisteredClasses()
    {
        for (const auto& name : names_)
            ::UnregisterClassW(name.c_str(), ::GetModuleHandleW(nullptr));
    }

    bool Contains(const wchar_t* name) const
    {
        for (const auto& known : names_)
            if (known == name)
                return true;
        return false;
    }
    void Add(const wchar_t* name) { names_.emplace_back(name); }
    HICON Keep(HICON icon) { return icons_.emplace_back(icon).Get(); }

private:
    std::vector<std::wstring> names_;
    std::vector<UniqueIcon> icons_;
};

RegisteredClasses& Registered()
{
    static RegisteredClasses classes;
    return classes;
}

}  // namespace

void RegisterWindowClass(const WindowClass& windowClass)
{
    auto& registered = Registered();
    if (registered.Contains(windowClass.name))
        return;
    WNDCLASSEXW wc{sizeof wc};
    wc.lpfnWndProc = windowClass.procedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    if (windowClass.arrowCursor)
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    if (windowClass.buttonFaceBackground)
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    if (windowClass.programIcon) {
        wc.hIcon = registered.Keep(LoadProgramIcon(::GetSystemMetrics(SM_CXICON)));
        wc.hIconSm = registered.Keep(LoadProgramIcon(::GetSystemMetrics(SM_CXSMICON)));
    }
    wc.lpszClassName = windowClass.name;
    Created(::RegisterClassExW(&wc));
    registered.Add(windowClass.name);
}

}  // namespace ui
