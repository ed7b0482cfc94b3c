#pragma once
// One running copy per executable and user session. A second start of the same
// executable hands its arguments to the running copy's main window and ends;
// a renamed copy (with a settings folder of its own) runs on its own.

#include <windows.h>

#include <string>
#include <vector>

#include "win32/handles.h"

class SingleInstance {
public:
    explicit SingleInstance(const std::wstring& executablePath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another copy of this executable runs in this session.
    bool IsFirst() const { return first_; }
    // Tells later starts where the main window is.
    void Publish(HWND mainWindow);
    // Sends the arguments to the running copy's main window, waiting a while
    // for a copy that is still starting. False when none could be reached.
    bool HandOver(const std::vector<std::wstring>& arguments) const;

    // The WM_COPYDATA tag of a hand-over.
    static constexpr ULONG_PTR kHandOverTag = 0x4D6F7276;  // "Morv"

private:
    ui::UniqueHandle mutex_;
    ui::UniqueHandle mapping_;
    HWND* published_ = nullptr;
    bool first_ = false;
    std::wstring name_;
};
