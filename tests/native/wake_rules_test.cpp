// What a resume from sleep means for a task armed to wake the computer.
#include <gtest/gtest.h>

#include <optional>

#include "schedule/wake_rules.h"

namespace morvane {

// Waking from hibernation, or from sleep on many desktops, takes more than the
// few seconds of a tick's catch-up: a resume within the lead after the second
// fires it.
TEST(WakeRulesTest, AResumeForTheTaskFiresItWithinTheLeadAndHoldsTheSystemAwakeAheadOfIt)
{
    constexpr double kTarget = 1e12;  // the start of the task's second
    constexpr double kS = 1000;
    const struct {
        const char* name;
        bool wakeArmed;
        std::optional<double> target;
        double resumedAt;
        bool fire, hold;
    } cases[] = {
        {"without the wake option a second slept through is not fired", false, kTarget, kTarget + 1 * kS, false, false},
        {"no task", true, std::nullopt, kTarget, false, false},
        {"the user's resume long before", true, kTarget, kTarget - 10 * 60 * kS, false, false},
        {"just before the wake's lead", true, kTarget, kTarget - kWakeLeadMs - 1, false, false},
        {"woken early: held until it fires", true, kTarget, kTarget - kWakeLeadMs, false, true},
        {"woken two minutes early", true, kTarget, kTarget - 120 * kS, false, true},
        {"woken a moment early", true, kTarget, kTarget - 10, false, true},
        {"woken in its second: fired, with nothing to hold", true, kTarget, kTarget, true, false},
        {"slow to resume from hibernation, a minute late", true, kTarget, kTarget + 60 * kS, true, false},
        {"just within the lead after the second", true, kTarget, kTarget + kWakeLeadMs - 1, true, false},
        {"past the lead: slept through", true, kTarget, kTarget + kWakeLeadMs, false, false},
        {"hours late: slept through", true, kTarget, kTarget + 3600 * kS, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ResumeDecision decision = DecideOnResume(c.wakeArmed, c.target, c.resumedAt);
        EXPECT_EQ(decision.fireDespiteSleep, c.fire);
        EXPECT_EQ(decision.holdAwake, c.hold);
    }
}

}  // namespace morvane
