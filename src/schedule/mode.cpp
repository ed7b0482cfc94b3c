// Scheduling mode: timing or countdown (or none), held by two radio buttons and
// mirrored by both menus. Only Start reads it.

#include "app/main_window.h"

void TFmain::ModeRadioClicked(ui::RadioButton* radio, ui::MenuItem* mainItem, ui::MenuItem* trayItem,
                              ui::Control* firstField)
{
    mainItem->SetIsChecked(radio->IsChecked());
    trayItem->SetIsChecked(radio->IsChecked());
    // In the tray there is no focus to move.
    if (IsShowing() && radio->IsChecked())
        firstField->SetFocus();
}

// Picking the marked entry again takes the mode away from all three views.
void TFmain::ModeItemPicked(ui::MenuItem* picked, ui::MenuItem* twin, ui::RadioButton* radio)
{
    picked->SetIsChecked(!picked->IsChecked());
    twin->SetIsChecked(picked->IsChecked());
    radio->SetIsChecked(picked->IsChecked());
}

void TFmain::RtimingClick() { ModeRadioClicked(Rtiming, Ntiming, NNtiming, DateTimePicker1); }
void TFmain::RtimecountClick() { ModeRadioClicked(Rtimecount, Ntimecount, NNtimecount, CBCount); }
void TFmain::NtimingClick() { ModeItemPicked(Ntiming, NNtiming, Rtiming); }
void TFmain::NTimecountClick() { ModeItemPicked(Ntimecount, NNtimecount, Rtimecount); }
void TFmain::NNTimingClick() { ModeItemPicked(NNtiming, Ntiming, Rtiming); }
void TFmain::NNtimecountClick() { ModeItemPicked(NNtimecount, Ntimecount, Rtimecount); }
