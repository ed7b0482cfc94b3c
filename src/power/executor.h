#pragma once
// Carries out one power operation: a single request to Windows, fired once and
// never retried. Only a refused log-off is reported (as an AppError).

#include <windows.h>

#include "power/power_operation.h"

// mainWindow receives the monitor-power command.
void ExecutePowerOperation(morvane::PowerOperation operation, HWND mainWindow);

// Ends the user's work with ExitWindowsEx(flags) while the shutdown privilege is
// enabled. True when the privilege was enabled and Windows accepted the request.
bool ExitWindowsWithPrivilege(UINT flags);

// Switches one privilege of the process token on or off. True when the token was
// adjusted (a token without the privilege still counts).
bool AdjustPrivilege(const wchar_t* name, bool enable);
