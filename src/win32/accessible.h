#pragma once
// What screen readers are told about a window, beyond what the system's own
// accessible object says: a name of the program's choosing (a field is named
// after its label, which the system only finds in some layouts and not in a
// combo box's edit field) and, where it says nothing useful, a role.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace ui {

// Read when a screen reader asks, so that it follows the language on show.
using SpokenName = std::function<std::wstring()>;

// The answer to a WM_GETOBJECT for the window's client object: the system's
// standard object, but named by name (while it lives) and, unless role is 0,
// of that role. Its value is the window's text where the standard object has
// none. 0 where the system's answer should stand (another object asked for,
// or no accessibility support on the system).
LRESULT AnswerGetObject(HWND window, WPARAM wp, LPARAM lp, const std::weak_ptr<const SpokenName>& name, LONG role);

}  // namespace ui
