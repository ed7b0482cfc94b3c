#pragma once
// The system's own description of an error code, and the text the program shows
// for a failed system call.

#include <windows.h>

#include <string>

namespace ui {

std::wstring SystemErrorDescription(DWORD code);

// "System Error.  Code: <code>.\r\n<description>." or, with no code, the generic text.
std::wstring SystemErrorText(DWORD code);

}  // namespace ui
