// The operation a task carries out (seven radio buttons, mirrored by both menus)
// and the one-key commands, which carry one out at once.

#include "app/main_window.h"
#include "app/operation_texts.h"
#include "win32/application.h"

using morvane::PowerOperation;

// The radio buttons are the truth: the tick asks them when the task comes due.
std::optional<PowerOperation> MainWindow::SelectedOperation() const
{
    for (PowerOperation operation : morvane::kAllPowerOperations)
        if (operationRadios_[static_cast<size_t>(operation)]->IsChecked())
            return operation;
    return std::nullopt;
}

// As a restored setting: a group with nothing selected clears every view.
void MainWindow::SelectOperation(std::optional<PowerOperation> selected)
{
    for (PowerOperation operation : morvane::kAllPowerOperations)
        if (operation != selected)
            operationType_[static_cast<size_t>(operation)]->MarkWithoutPick(false);
    if (selected)
        operationType_[static_cast<size_t>(*selected)]->MarkWithoutPick(true);
}

// The selection, the mode and an armed task are left alone.
void MainWindow::OneKey(PowerOperation operation)
{
    if (operationHints_->IsOn()) {
        const int answer = Sys().dialogs.ShowMessageBox(App().ModalOwner(), TextsOf(operation).question, L"Confirm",
                                                        MB_YESNO | MB_DEFBUTTON1 | MB_TASKMODAL);
        if (answer != IDYES)
            return;
    }
    Execute(operation);
}
