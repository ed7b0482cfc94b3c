#pragma once
// Help and the maker's addresses.

#include <string>

#include "win32/platform.h"

// The how-to shown by "Help".
std::wstring HelpText();
void ShowHelp(ui::Dialogs& dialogs);
// Opens the homepage in the user's browser.
void OpenHomepage(ui::Shell& shell);
// Opens a new mail to the support address.
void OpenSupportMail(ui::Shell& shell);
