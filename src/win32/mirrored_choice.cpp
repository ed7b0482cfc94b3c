/*
 * Keeps a radio button and two menu items in one state by taking over their OnClick handlers.
 * Those handlers capture this object, so it must outlive any click on them.
 */
#include "win32/mirrored_choice.h"

#include "win32/controls/radio_button.h"
#include "win32/menu.h"

namespace ui {

MirroredChoice::MirroredChoice(RadioButton* radio, MenuItem& mainItem, MenuItem& trayItem)
    : radio_(radio), mainItem_(mainItem), trayItem_(trayItem)
{
    // The radio button's handler runs only when it becomes checked.
    if (radio_) {
        radio_->OnClick = [this] {
            mainItem_.SetIsChecked(radio_->IsChecked());
            trayItem_.SetIsChecked(radio_->IsChecked());
            if (onRadioChecked)
                onRadioChecked();
        };
    }
    mainItem_.OnClick = [this] { Picked(mainItem_, trayItem_, false); };
    trayItem_.OnClick = [this] { Picked(trayItem_, mainItem_, true); };
}

bool MirroredChoice::IsOn() const { return radio_ ? radio_->IsChecked() : mainItem_.IsChecked(); }

void MirroredChoice::MarkWithoutPick(bool on)
{
    if (radio_)
        radio_->SetIsChecked(on);
    // Needed even with a radio button: its handler does not run when it is turned off.
    mainItem_.SetIsChecked(on);
    trayItem_.SetIsChecked(on);
}

void MirroredChoice::Picked(MenuItem& picked, MenuItem& twin, bool fromTray)
{
    picked.SetIsChecked(!picked.IsChecked());
    twin.SetIsChecked(picked.IsChecked());
    // Turning the radio button on runs its handler, so onRadioChecked comes before onPicked.
    if (radio_)
        radio_->SetIsChecked(picked.IsChecked());
    if (onPicked)
        onPicked(fromTray);
}

}  // namespace ui
