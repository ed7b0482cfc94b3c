#pragma once
// "Auto Run": a shortcut to the program in the user's Startup folder. Its
// existence is the setting; nothing else records it.

#include <string>

#include "win32/platform.h"

class AutoRun {
public:
    explicit AutoRun(ui::Shell& shell) : shell_(shell) {}

    // The Startup folder, the executable's base name and ".lnk".
    std::wstring ShortcutPath() const;
    bool IsOn() const;
    // Writes the shortcut to the running executable, with the arguments given.
    // A shortcut that could not be written or deleted is raised as an error.
    void SwitchOn(const std::wstring& arguments, const std::wstring& description) const;
    void SwitchOff() const;

private:
    ui::Shell& shell_;
};
