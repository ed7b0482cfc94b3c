#pragma once
// A process that notes how it was told to end, and goes on.

#include <windows.h>

#include "win32/platform.h"

class FakeProcess : public ui::Process {
public:
    int exitCode = -1;  // -1 while nothing ended it
    void ExitProcess(UINT code) override { exitCode = static_cast<int>(code); }
};
