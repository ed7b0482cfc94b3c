// The 50 ms tick of an armed task.

#include "app/main_window.h"
#include "power/executor.h"
#include "schedule/remaining_text.h"
#include "win32/world.h"

void TFmain::TimerTimeTimer()
{
    auto& world = ui::TheWorld();
    if (TargetTime != 0)
        TntStatusBar1->SetSimpleText(morvane::RemainingText(TargetTime, [&world] { return world.Now(); }));

    if (TargetTime == 0) {
        // The task has fired (or never had a target): back to idle.
        NStart->SetIsChecked(false);
        NStop->SetIsChecked(true);
        TntStatusBar1->SetSimpleText(kIdleBanner);
        TimerTime->SetEnabled(false);
    }

    // Fires in the tick whose clock reads the target's very second; a second
    // that no tick saw is missed for good.
    if (TargetTime != 0 && morvane::SecondKey(TargetTime) == morvane::SecondKey(world.Now())) {
        using morvane::PowerOperation;
        const std::pair<ui::RadioButton*, PowerOperation> order[] = {
            {RShutdown, PowerOperation::Shutdown}, {RReboot, PowerOperation::Restart},
            {Rhibernation, PowerOperation::Hibernation}, {RLock, PowerOperation::Lock},
            {RLogoff, PowerOperation::LogOff}, {RCloseMonitor, PowerOperation::CloseMonitor},
        };
        for (const auto& [radio, operation] : order) {
            if (radio->IsChecked()) {
                TargetTime = 0;
                ExecutePowerOperation(operation, Handle());
            }
        }
    }
}
