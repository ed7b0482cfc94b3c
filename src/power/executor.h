#pragma once
// Carries out one power operation: a single request to Windows, fired once and
// never retried. A refused shutdown, restart, log-off, hibernation or sleep is
// reported (as an AppError with the system's error text); lock and monitor-off
// are not looked at.

#include <windows.h>

#include "power/power_operation.h"
#include "win32/platform.h"

// Whether the system offers an operation at all: hibernation and sleep may be
// missing; the system is asked only about those.
bool OperationOffered(ui::Power& system, morvane::PowerOperation operation);

// mainWindow receives the monitor-power command, through messages; ending is
// how a shutdown, restart or log-off treats the programs still open.
void ExecutePowerOperation(ui::Power& system, ui::Privileges& privileges, ui::WindowMessages& messages,
                           morvane::PowerOperation operation, HWND mainWindow,
                           morvane::SessionEnding ending = morvane::SessionEnding::AsUsual);

// Ends the user's work with ExitWindowsEx(flags) while the shutdown privilege is
// enabled. True when the privilege was enabled and Windows accepted the request;
// otherwise error holds the failed call's code.
bool ExitWindowsWithPrivilege(ui::Power& system, ui::Privileges& privileges, UINT flags, DWORD& error);
