#pragma once
// Help and the maker's addresses.

#include <string>

// The how-to shown by "Help".
std::wstring HelpText();
void ShowHelp();
// Opens the homepage in the user's browser.
void OpenHomepage();
// Opens a new mail to the support address.
void OpenSupportMail();
