#include "schedule/wake_rules.h"

namespace morvane {

ResumeDecision DecideOnResume(bool wakeArmed, std::optional<double> targetSecondUtc, double resumedAtUtc,
                              double catchUpMs)
{
    if (!wakeArmed || !targetSecondUtc)
        return {};
    const double target = *targetSecondUtc;
    if (resumedAtUtc < target - kWakeLeadMs || resumedAtUtc >= target + catchUpMs)
        return {};
    return {.fireDespiteSleep = resumedAtUtc >= target, .holdAwake = true};
}

}  // namespace morvane
