#pragma once
// The screen's theme as the test sets it.

#include "win32/platform.h"

class FakeAppearance : public ui::Appearance {
public:
    bool highContrast = false;
    bool HighContrast() override { return highContrast; }
};
