/*
 * Sorts a resume by its distance from the task's second: from its start on the task fires late,
 * before it the system is held awake.
 */
#include "schedule/wake_rules.h"

namespace morvane {

ResumeDecision DecideOnResume(bool wakeArmed, std::optional<double> targetSecondUtc, double resumedAtUtc)
{
    if (!wakeArmed || !targetSecondUtc)
        return {};
    const double target = *targetSecondUtc;
    // The early bound counts as inside, the late one as outside.
    if (resumedAtUtc < target - kWakeLeadMs || resumedAtUtc >= target + kWakeLeadMs)
        return {};
    return {.fireDespiteSleep = resumedAtUtc >= target, .holdAwake = resumedAtUtc < target};
}

}  // namespace morvane
