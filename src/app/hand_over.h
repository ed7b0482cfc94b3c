#pragma once
// The receiving end of a second start: the command line another copy of the
// program hands to this one, read, refused or carried out, and answered with
// the reply that copy ends with.

#include <windows.h>

#include <functional>

#include "schedule/command_line.h"
#include "win32/form.h"

class HandOver {
public:
    struct Steps {
        // Carries out a command that can be carried out now.
        std::function<void(const morvane::CommandLine&)> request;
        // A plain second start asks for the window itself.
        std::function<void()> showWindow;
    };

    HandOver(ui::Form& window, Steps steps);

    // The reply to WM_COPYDATA; a copy that is ending says so.
    LRESULT Received(const COPYDATASTRUCT& data, bool ending) const;

private:
    ui::Form& window_;
    Steps steps_;
};
