// "OneKey": an operation at once, after a Yes/No question while "Operation Hints"
// is on. The selection, the mode and an armed task are left alone.

#include "app/main_window.h"
#include "power/executor.h"
#include "win32/application.h"
#include "win32/world.h"

using morvane::PowerOperation;

// Each caller passes its own operation and question, so the whole path from click to request is
// here. The question blocks until it is answered.
void TFmain::OneKey(PowerOperation operation, const wchar_t* question)
{
    // Only NShowHint is read. The two handlers at the end keep NNShowHint equal to it, so either
    // item turns the question on or off.
    if (NShowHint->IsChecked()) {
        const int answer = ui::TheWorld().ShowMessageBox(ui::App().ModalOwner(), question, L"Confirm",
                                                         MB_YESNO | MB_DEFBUTTON1 | MB_TASKMODAL);
        // Anything but Yes ends here, before any request has been made.
        if (answer != IDYES)
            return;
    }
    ExecutePowerOperation(operation, Handle());
}

void TFmain::NShutdownKeyClick() { OneKey(PowerOperation::Shutdown, L"Are you sure to [Shutdown]\uFF1F"); }
void TFmain::NReBootKeyClick() { OneKey(PowerOperation::Restart, L"Are you sure to [Restart]\uFF1F"); }
void TFmain::NLogOffKeyClick() { OneKey(PowerOperation::LogOff, L"Are you sure to [Log Off]\uFF1F"); }
void TFmain::NHibernationKeyClick() { OneKey(PowerOperation::Hibernation, L"Are you sure to [Hibernation]\uFF1F"); }
void TFmain::NLockKeyClick() { OneKey(PowerOperation::Lock, L"Are you sure to [Lock/Switch user]\uFF1F"); }
void TFmain::NCloseMonitorkeyClick() { OneKey(PowerOperation::CloseMonitor, L"Are you sure to [Close Monitor]\uFF1F"); }

// The clicked item is flipped and its twin copies the result. Flipping both would keep them apart
// if they ever differed.
void TFmain::NShowHintClick()
{
    NShowHint->SetIsChecked(!NShowHint->IsChecked());
    NNShowHint->SetIsChecked(NShowHint->IsChecked());
}

void TFmain::NNShowHintClick()
{
    NNShowHint->SetIsChecked(!NNShowHint->IsChecked());
    NShowHint->SetIsChecked(NNShowHint->IsChecked());
}
