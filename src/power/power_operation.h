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

// How a shutdown, restart or log-off treats programs still open. As usual:
// shutdown and restart are forced (unsaved work is lost, nothing can stop
// them), log off is not. Letting programs save: shutdown and restart ask, so
// a program with unsaved work can ask its user or refuse, and only a hung one
// is ended. Forced: all three, when the user asks for it after a refusal.
enum class SessionEnding { AsUsual, LetProgramsSave, Forced };

// The ExitWindowsEx flags of Shutdown, Restart and Log Off; 0 for the others.
constexpr unsigned ExitFlags(PowerOperation operation, SessionEnding ending)
{
    constexpr unsigned kLogOff = 0x00, kShutdown = 0x01, kReboot = 0x02, kForce = 0x04, kPowerOff = 0x08,
                       kForceIfHung = 0x10;
    const bool logOff = operation == PowerOperation::LogOff;
    unsigned force = 0;
    if (ending == SessionEnding::Forced || (ending == SessionEnding::AsUsual && !logOff))
        force = kForce;
    else if (ending == SessionEnding::LetProgramsSave && !logOff)
        force = kForceIfHung;
    switch (operation) {
    case PowerOperation::Shutdown:
        return kShutdown | kPowerOff | force;
    case PowerOperation::Restart:
        return kReboot | force;
    case PowerOperation::LogOff:
        return kLogOff | force;
    default:
        return 0;
    }
}

// The operations that end the user's session, and are asked of Windows with
// ExitWindowsEx.
constexpr bool EndsSession(PowerOperation operation)
{
    return operation == PowerOperation::Shutdown || operation == PowerOperation::Restart ||
           operation == PowerOperation::LogOff;
}

}  // namespace morvane
