#pragma once
// The user's locale, as the language catalogue reads it.

#include <windows.h>

#include <string>

// One item of the user's default locale; empty when the system says nothing.
std::wstring GetLocaleText(LCTYPE type);
// Four hexadecimal digits, such as "0409".
std::wstring GetUserLanguageCode();
// The language name for the user's language code, "English" when it has none.
std::wstring DefaultLanguageName();
