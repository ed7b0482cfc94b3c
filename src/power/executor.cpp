#include "power/executor.h"

#include <functional>
#include <string>

#include "common/app_error.h"
#include "win32/system_error.h"
#include "win32/world.h"

namespace {

// The shutdown privilege is on only for the one request that needs it, and off
// afterwards whatever it was before.
bool WithShutdownPrivilege(const std::function<bool()>& request)
{
    if (!AdjustPrivilege(SE_SHUTDOWN_NAME, true))
        return false;
    const bool accepted = request();
    AdjustPrivilege(SE_SHUTDOWN_NAME, false);
    return accepted;
}

}  // namespace

bool AdjustPrivilege(const wchar_t* name, bool enable)
{
    auto& world = ui::TheWorld();
    const HANDLE token = world.OpenProcessToken(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY);
    if (!token)
        return false;
    TOKEN_PRIVILEGES state{};
    state.PrivilegeCount = 1;
    bool adjusted = false;
    if (world.LookupPrivilege(name, state.Privileges[0].Luid)) {
        state.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
        // ERROR_NOT_ALL_ASSIGNED is not looked at: Windows itself refuses the
        // request later when the account lacks the privilege.
        adjusted = world.AdjustTokenPrivileges(token, state);
    }
    world.CloseHandle(token);
    return adjusted;
}

bool ExitWindowsWithPrivilege(UINT flags)
{
    return WithShutdownPrivilege([flags] { return ui::TheWorld().ExitWindowsEx(flags, 0); });
}

void ExecutePowerOperation(morvane::PowerOperation operation, HWND mainWindow)
{
    using morvane::PowerOperation;
    auto& world = ui::TheWorld();
    switch (operation) {
    case PowerOperation::Shutdown:
        ExitWindowsWithPrivilege(morvane::kShutdownFlags);
        break;
    case PowerOperation::Restart:
        ExitWindowsWithPrivilege(morvane::kRestartFlags);
        break;
    case PowerOperation::LogOff:
        if (!world.ExitWindowsEx(morvane::kLogOffFlags, 0)) {
            const DWORD code = world.LastError();
            throw morvane::AppError(ui::SystemErrorText(code));
        }
        break;
    case PowerOperation::Hibernation:
        WithShutdownPrivilege([&world] { return world.SetSuspendState(true, false, false); });
        break;
    case PowerOperation::Lock:
        world.LockWorkStation();
        break;
    case PowerOperation::CloseMonitor:
        // Through the window's own system-command handling to the default one,
        // which works also while the window is hidden.
        world.SendWindowMessage(mainWindow, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
        break;
    }
}
