#pragma once
// Help and the maker's addresses.

#include <string>

#include "i18n/text_catalogue.h"
#include "win32/platform.h"

// The how-to shown by "Help".
std::wstring HelpText(const morvane::TextCatalogue& texts);
void ShowHelp(ui::Dialogs& dialogs, const morvane::TextCatalogue& texts);
// Opens the homepage in the user's browser.
void OpenHomepage(ui::Shell& shell);
// Opens a new mail to the support address.
void OpenSupportMail(ui::Shell& shell);
