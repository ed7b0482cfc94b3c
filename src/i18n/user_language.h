#pragma once
// The user's locale, as the language catalogue reads it.

#include <string>

#include "win32/platform.h"

// Four hexadecimal digits, such as "0409".
std::wstring GetUserLanguageCode(ui::Shell& shell);
// The language name for the user's language code, "English" when it has none.
std::wstring DefaultLanguageName(ui::Shell& shell);
