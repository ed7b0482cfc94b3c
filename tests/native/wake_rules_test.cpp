// What a resume from sleep means for a task armed to wake the computer.
#include <gtest/gtest.h>

#include <optional>

#include "schedule/wake_rules.h"

namespace morvane {

TEST(WakeRulesTest, AResumeForTheTaskFiresInItsSecondAndHoldsTheSystemAwake)
{
    constexpr double kTarget = 1e12;  // the start of the task's second
    constexpr double kS = 1000;
    constexpr double kCatchUp = 5 * kS;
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
        {"woken in its second", true, kTarget, kTarget, true, true},
        {"slow to resume, within the catch-up", true, kTarget, kTarget + kCatchUp - 1, true, true},
        {"past the catch-up: slept through", true, kTarget, kTarget + kCatchUp, false, false},
        {"hours late: slept through", true, kTarget, kTarget + 3600 * kS, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ResumeDecision decision = DecideOnResume(c.wakeArmed, c.target, c.resumedAt, kCatchUp);
        EXPECT_EQ(decision.fireDespiteSleep, c.fire);
        EXPECT_EQ(decision.holdAwake, c.hold);
    }
}

}  // namespace morvane
