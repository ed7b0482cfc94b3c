/*
 * Reads the user's locale code through the shell and looks up its language name.
 */
#include "i18n/user_language.h"

#include "i18n/language_catalogue.h"

std::wstring GetUserLanguageCode(ui::Shell& shell) { return shell.UserLocaleInfo(LOCALE_ILANGUAGE); }

std::wstring DefaultLanguageName(ui::Shell& shell) { return morvane::DefaultLanguageName(GetUserLanguageCode(shell)); }
