#pragma once

#include <string>
#include <string_view>

namespace morvane {

// The executable's file name without folder and extension. The settings folder
// and the Startup shortcut are named after it, so a renamed copy keeps its own.
// Only the file name is searched for the extension: "D:\Tools.x\timer" -> "timer".
std::wstring ExeBaseName(std::wstring_view path);

}  // namespace morvane
