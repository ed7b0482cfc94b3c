// Which operation an armed task carries out: six radio buttons, mirrored by the
// "Shutdown Type" items of both menus. The radio buttons are the truth; the tick
// reads them when the task comes due.

#include "app/main_window.h"

using morvane::PowerOperation;

// Ties an operation to its radio button, main menu item and tray menu item, in that order. Both
// functions below go through it, so a wrong entry here would mark the wrong item everywhere.
TFmain::TypeViews TFmain::ViewsOf(PowerOperation operation) const
{
    switch (operation) {
    case PowerOperation::Shutdown:
        return {RShutdown, NShutdown, NNShutdown};
    case PowerOperation::Restart:
        return {RReboot, NReboot, NNreboot};
    case PowerOperation::LogOff:
        return {RLogoff, NLogOff, NNlogoff};
    case PowerOperation::Hibernation:
        return {Rhibernation, NHibernation, NNHibernation};
    case PowerOperation::Lock:
        return {RLock, NLock, NNLock};
    // Leaves the switch for the return below it, which gives the function a value on every path.
    // The handlers in this file pass only the six operations that have a case.
    case PowerOperation::CloseMonitor:
        break;
    }
    return {RCloseMonitor, NcloseMonitor, NNCloseMonitor};
}

// The radio button is read and not set: its state goes out to both menu items, whether it was just
// marked or cleared.
void TFmain::TypeRadioClicked(PowerOperation operation)
{
    const auto views = ViewsOf(operation);
    views.mainItem->SetIsChecked(views.radio->IsChecked());
    views.trayItem->SetIsChecked(views.radio->IsChecked());
}

// Picking the marked item again clears the selection in all three views.
void TFmain::TypeItemPicked(PowerOperation operation, bool fromTray)
{
    const auto views = ViewsOf(operation);
    ui::MenuItem* picked = fromTray ? views.trayItem : views.mainItem;
    ui::MenuItem* twin = fromTray ? views.mainItem : views.trayItem;
    // The picked item must flip first, because the twin and the radio button copy its new state.
    // Picking a marked Restart in the tray clears the tray item, then the main menu item, then
    // RReboot, which leaves Restart unselected.
    picked->SetIsChecked(!picked->IsChecked());
    twin->SetIsChecked(picked->IsChecked());
    views.radio->SetIsChecked(picked->IsChecked());
}

void TFmain::RShutdownClick() { TypeRadioClicked(PowerOperation::Shutdown); }
void TFmain::RRebootClick() { TypeRadioClicked(PowerOperation::Restart); }
void TFmain::RLogoffClick() { TypeRadioClicked(PowerOperation::LogOff); }
void TFmain::RhibernationClick() { TypeRadioClicked(PowerOperation::Hibernation); }
void TFmain::RLockClick() { TypeRadioClicked(PowerOperation::Lock); }
void TFmain::RCloseMonitorClick() { TypeRadioClicked(PowerOperation::CloseMonitor); }

// With false the click came from the main menu: that item flips and the tray item follows. The
// tray handlers below pass true for the reverse.
void TFmain::NShutdownClick() { TypeItemPicked(PowerOperation::Shutdown, false); }
void TFmain::NRebootClick() { TypeItemPicked(PowerOperation::Restart, false); }
void TFmain::NlogOffClick() { TypeItemPicked(PowerOperation::LogOff, false); }
void TFmain::NHibernationClick() { TypeItemPicked(PowerOperation::Hibernation, false); }
void TFmain::NLockClick() { TypeItemPicked(PowerOperation::Lock, false); }
void TFmain::NCloseMonitorClick() { TypeItemPicked(PowerOperation::CloseMonitor, false); }

void TFmain::NNShutdownClick() { TypeItemPicked(PowerOperation::Shutdown, true); }
void TFmain::NNReBootClick() { TypeItemPicked(PowerOperation::Restart, true); }
void TFmain::NNLogoffClick() { TypeItemPicked(PowerOperation::LogOff, true); }
void TFmain::NNHibernationClick() { TypeItemPicked(PowerOperation::Hibernation, true); }
void TFmain::NNLockClick() { TypeItemPicked(PowerOperation::Lock, true); }
void TFmain::NNCloseMonitorClick() { TypeItemPicked(PowerOperation::CloseMonitor, true); }
