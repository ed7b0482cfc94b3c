#pragma once
// The receiving end of a second start: the command line another copy of the
// program hands to this one, read, carried out or refused, and answered with
// what came of it, which that copy ends with.

#include <windows.h>

#include <functional>
#include <string>

#include "schedule/command_line.h"
#include "win32/reporter.h"

class HandOver {
public:
    struct Steps {
        // Carries out a command; why it could not be, in the words shown to
        // the user, and then nothing changed. Empty when it was carried out.
        std::function<std::wstring(const morvane::CommandLine&)> request;
        // A plain second start asks for the window itself.
        std::function<void()> showWindow;
    };

    HandOver(ui::Reporter report, Steps steps);

    // The reply to WM_COPYDATA; a copy that is ending says so.
    LRESULT Received(const COPYDATASTRUCT& data, bool ending) const;

private:
    ui::Reporter report_;
    Steps steps_;
};
