#pragma once
// The About window FAbout: created hidden once at start, shown on request.

#include "win32/form.h"

class TFAbout : public ui::Form {
public:
    TFAbout();
};
