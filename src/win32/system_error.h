#pragma once
// The system's own description of an error code.

#include <windows.h>

#include <string>

namespace ui {

std::wstring SystemErrorDescription(DWORD code);

}  // namespace ui
