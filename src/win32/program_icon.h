#pragma once
// The program's own icon, as the windows, the tray and the About window show it.

#include <windows.h>

namespace ui {

// The program's icon at a size, or the system's application icon when the exe
// carries none. The caller owns it.
HICON LoadProgramIcon(int size);

}  // namespace ui
