#pragma once
// The seven things the program can do to the computer.

#include <string>

namespace morvane {

enum class PowerOperation {
    Shutdown,
    Restart,
    LogOff,
    Hibernation,
    Lock,
    CloseMonitor,
    Sleep,
};

inline constexpr int kPowerOperationCount = 7;

// Every operation, in the order of the menus.
inline constexpr PowerOperation kAllPowerOperations[] = {
    PowerOperation::Shutdown, PowerOperation::Restart,      PowerOperation::LogOff, PowerOperation::Hibernation,
    PowerOperation::Lock,     PowerOperation::CloseMonitor, PowerOperation::Sleep,
};

// ExitWindowsEx flags: shutdown is forced and powers off, restart is forced, log
// off is not forced.
constexpr unsigned kShutdownFlags = 0x0D;  // EWX_SHUTDOWN | EWX_FORCE | EWX_POWEROFF
constexpr unsigned kRestartFlags = 0x06;   // EWX_REBOOT | EWX_FORCE
constexpr unsigned kLogOffFlags = 0x00;    // EWX_LOGOFF

}  // namespace morvane
