#pragma once
// The system's own description of an error code, and the text the program shows
// for a failed system call.

#include <windows.h>

#include <string>

#include "common/app_error.h"

namespace ui {

std::wstring SystemErrorDescription(DWORD code);

// "System Error.  Code: <code>.\r\n<description>." or, with no code, the generic text.
std::wstring SystemErrorText(DWORD code);

// The same as an error to raise, which the language files translate.
morvane::AppError SystemError(DWORD code);

// What a creating call returned (a window, a class, a font); a failure is
// raised with the system's error, for the one error path to show.
template <typename Handle>
Handle Created(Handle handle)
{
    if (!handle)
        throw SystemError(::GetLastError());
    return handle;
}

}  // namespace ui
