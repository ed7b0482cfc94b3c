#pragma once
// The user's week as the locale gives it: the short names of the days and the
// day it starts on.

#include <array>
#include <string>

#include "win32/platform.h"

namespace ui {

struct UserWeek {
    // Sunday first.
    std::array<std::wstring, 7> shortNames;
    // 0 Sunday to 6 Saturday.
    int firstDay = 1;
};

// English names where the locale gives none, and Monday where it names no day.
UserWeek ReadUserWeek(Shell& shell);

}  // namespace ui
