// The start-up of the main window: the last run's state, the refused locale,
// the Auto Run marks and the start switch.

#include "app/main_window.h"
#include "i18n/language_catalogue.h"
#include "i18n/user_language.h"
#include "win32/application.h"
#include "win32/world.h"

void TFmain::TntFormCreate()
{
    TargetTime = 0;
    DateTimePicker1->SetDate(morvane::DecodeDate(ui::TheWorld().Now()));

    if (morvane::IsRefusedLanguageCode(GetUserLanguageCode())) {
        ui::App().ShowMessage(L"Morvane do not support this platform!");
        // The loop ends as soon as it runs, through the usual shut-down, so the
        // settings read below are written back.
        ui::App().Terminate();
    }

    LoadSettings();

    NAutoRun->SetIsChecked(AutoRunShortcutExists());
    NNAutoRun->SetIsChecked(NAutoRun->IsChecked());

    // Exactly "-s": only the tray icon shows, and the window's first showing is
    // a minimized one.
    if (ui::App().FirstArgument() == L"-s")
        StartMinimized();
}

void TFmain::StartMinimized()
{
    ui::App().SetStartMinimized(true);
    minimizedStart_ = true;
}
