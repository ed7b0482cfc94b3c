// Start arms the one task, Stop disarms it.

#include "app/main_window.h"
#include "schedule/target_rules.h"
#include "win32/application.h"
#include "win32/world.h"

namespace {
constexpr wchar_t kIncompleteTime[] = L"Time is not complete, please complete integrity!";
}

// The mode is read from the radio buttons alone, and with neither checked the click changes
// nothing. Each branch must store TargetTime before it calls ArmTask, which takes the target as it
// finds it.
void TFmain::BStartClick()
{
    if (Rtiming->IsChecked()) {
        // RangeTestOnExit lets an empty field pass, so emptiness has to be caught here.
        if (CBHour->Text().empty() || CBMinute->Text().empty()) {
            NStart->SetIsChecked(false);
            NStop->SetIsChecked(false);
            ui::App().ShowMessage(kIncompleteTime);
        } else {
            // The last parameter keeps its default here, whereas TimingRearm passes false
            // explicitly.
            TargetTime = morvane::TimingTarget(DateTimePicker1->Date(), DateTimePicker1->DateText(), CBHour->Text(),
                                               CBMinute->Text());
            ArmTask();
        }
    }
    if (Rtimecount->IsChecked()) {
        if (CBCount->Text().empty() || CBUnit->Text().empty()) {
            NStart->SetIsChecked(false);
            NStop->SetIsChecked(false);
            ui::App().ShowMessage(kIncompleteTime);
            return;
        }
        // A unit with no selected entry computes nothing: the target stays as it was.
        if (const auto target = morvane::CountdownTarget(ui::TheWorld().Now(), CBCount->Text(), morvane::CountdownUnitAt(CBUnit->ItemIndex())))
            TargetTime = *target;
        ArmTask();
    }
}

// Shared by both modes. The enabled timer is what marks a task as armed: TimingRearm and
// CountdownRearm replace the target only while it runs.
void TFmain::ArmTask()
{
    // Restarting the timer gives the first tick one full period after Start.
    TimerTime->SetEnabled(false);
    TimerTime->SetEnabled(true);
    NStart->SetIsChecked(true);
    NStop->SetIsChecked(false);
    ShowTrayBalloon(1000, L"Morvane - Task Begin\uFF1A", L"Morvane has begun to implement regular shutdown tasks!");
    TrayIcon1->SetHint(L"Morvane(Start)");
}

void TFmain::BStopClick()
{
    TargetTime = 0;
    NStart->SetIsChecked(false);
    NStop->SetIsChecked(true);
    // Once this is off, edits to the fields return early from the re-arming methods, so TargetTime
    // stays 0 until the next Start.
    TimerTime->SetEnabled(false);
    TntStatusBar1->SetSimpleText(kIdleBanner);
    ShowTrayBalloon(1000, L"Morvane - Task Stop\uFF1A", L"Morvane has stopped the implementation of all tasks shutdown!");
    TrayIcon1->SetHint(L"Morvane(Stop)");
}

