#pragma once
// One on/off choice shown in up to three places at once: a radio button and an
// item in each of the two menus. Whichever view the user works, the others
// follow; a menu item never marks itself, the binding does.

#include <functional>

namespace ui {

class MenuItem;
class RadioButton;

class MirroredChoice {
public:
    // radio may be nullptr: the choice lives in the two menus only.
    MirroredChoice(RadioButton* radio, MenuItem& mainItem, MenuItem& trayItem);
    MirroredChoice(const MirroredChoice&) = delete;
    MirroredChoice& operator=(const MirroredChoice&) = delete;

    // The radio button's state where there is one, else the main-menu mark.
    bool IsOn() const;
    // Puts every view to the state given, as a restored setting does. It is no
    // pick: onPicked does not run. A radio button turned on still runs its own
    // click handler, and with it onRadioChecked, as a click on it would.
    void MarkWithoutPick(bool on);
    MenuItem& MainItem() const { return mainItem_; }
    MenuItem& TrayItem() const { return trayItem_; }

    // After the radio button became checked and both items show it.
    std::function<void()> onRadioChecked;
    // After a pick from a menu turned the choice on or off in every view.
    std::function<void(bool fromTray)> onPicked;

private:
    // Picking an item inverts its mark; picking the marked item of a radio
    // choice again therefore takes the choice away from all three views.
    void Picked(MenuItem& picked, MenuItem& twin, bool fromTray);

    RadioButton* radio_;
    MenuItem& mainItem_;
    MenuItem& trayItem_;
};

}  // namespace ui
