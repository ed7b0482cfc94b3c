#include "power/executor.h"

#include <functional>
#include <string>

#include "common/app_error.h"
#include "win32/system_error.h"

namespace {

// The shutdown privilege is on only for the one request that needs it, and off
// afterwards whatever it was before. On failure, error holds the code of the
// call that failed, taken before switching the privilege off can overwrite it.
bool WithShutdownPrivilege(ui::Power& system, const std::function<bool()>& request, DWORD& error)
{
    if (!AdjustPrivilege(system, SE_SHUTDOWN_NAME, true)) {
        error = system.LastError();
        return false;
    }
    const bool accepted = request();
    if (!accepted)
        error = system.LastError();
    AdjustPrivilege(system, SE_SHUTDOWN_NAME, false);
    return accepted;
}

// The process token, closed through the seam that opened it when the
// adjustment ends, whichever way it ends.
class ProcessToken {
public:
    ProcessToken(ui::Power& system, DWORD access) : system_(system), token_(system.OpenProcessToken(access)) {}
    ~ProcessToken()
    {
        if (token_)
            system_.CloseHandle(token_);
    }
    ProcessToken(const ProcessToken&) = delete;
    ProcessToken& operator=(const ProcessToken&) = delete;

    HANDLE Get() const { return token_; }

private:
    ui::Power& system_;
    HANDLE token_;
};

// The user planned it: with no reason Windows logs an unexpected shutdown and,
// where so configured, gathers the state of the system on the way down.
constexpr DWORD kPlannedReason = SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_OTHER | SHTDN_REASON_FLAG_PLANNED;

// A refused request is reported like a refused log-off: the user must not
// believe the computer is going down when it is not.
morvane::AppError Refused(DWORD error) { return morvane::AppError(ui::SystemErrorText(error)); }

// Through the window's own system-command handling to the default one, which
// works also while the window is hidden.
void TurnMonitorOff(ui::WindowMessages& messages, HWND mainWindow)
{
    messages.SendWindowMessage(mainWindow, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
}

}  // namespace

bool AdjustPrivilege(ui::Power& system, const wchar_t* name, bool enable)
{
    const ProcessToken token(system, TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY);
    if (!token.Get())
        return false;
    TOKEN_PRIVILEGES state{};
    state.PrivilegeCount = 1;
    bool adjusted = false;
    if (system.LookupPrivilege(name, state.Privileges[0].Luid)) {
        state.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
        // ERROR_NOT_ALL_ASSIGNED is not looked at: Windows itself refuses the
        // request later when the account lacks the privilege.
        adjusted = system.AdjustTokenPrivileges(token.Get(), state);
    }
    return adjusted;
}

bool ExitWindowsWithPrivilege(ui::Power& system, UINT flags, DWORD& error)
{
    return WithShutdownPrivilege(
        system, [&system, flags] { return system.ExitWindowsEx(flags, kPlannedReason); }, error);
}

bool OperationOffered(ui::Power& system, morvane::PowerOperation operation)
{
    switch (operation) {
    case morvane::PowerOperation::Hibernation:
        return system.HibernationAllowed();
    case morvane::PowerOperation::Sleep:
        return system.SupportedSleep() != ui::SleepSupport::None;
    default:
        return true;
    }
}

void ExecutePowerOperation(ui::Power& system, ui::WindowMessages& messages, morvane::PowerOperation operation,
                           HWND mainWindow, morvane::SessionEnding ending)
{
    using morvane::PowerOperation;
    DWORD error = 0;
    switch (operation) {
    case PowerOperation::Shutdown:
    case PowerOperation::Restart:
        if (!ExitWindowsWithPrivilege(system, morvane::ExitFlags(operation, ending), error))
            throw Refused(error);
        break;
    case PowerOperation::LogOff:
        // Ending one's own session needs no privilege.
        if (!system.ExitWindowsEx(morvane::ExitFlags(operation, ending), kPlannedReason))
            throw Refused(system.LastError());
        break;
    case PowerOperation::Hibernation:
        if (!WithShutdownPrivilege(
                system, [&system] { return system.SetSuspendState(true, false, false); }, error))
            throw Refused(error);
        break;
    case PowerOperation::Lock:
        system.LockWorkStation();
        break;
    case PowerOperation::Sleep:
        // A system with modern standby has no sleep state to ask for: it goes
        // into standby as the display turns off.
        if (system.SupportedSleep() == ui::SleepSupport::ModernStandby) {
            TurnMonitorOff(messages, mainWindow);
            break;
        }
        // Sleep, not hibernation, and wake events stay allowed.
        if (!WithShutdownPrivilege(
                system, [&system] { return system.SetSuspendState(false, false, false); }, error))
            throw Refused(error);
        break;
    case PowerOperation::CloseMonitor:
        TurnMonitorOff(messages, mainWindow);
        break;
    }
}
