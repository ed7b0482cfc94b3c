#include "i18n/user_language.h"

#include <vector>

#include "i18n/language_catalogue.h"

std::wstring GetLocaleText(LCTYPE type)
{
    const int size = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, nullptr, 0);
    if (size <= 0)
        return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(size), L'\0');
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer.data(), size);
    return buffer.data();
}

std::wstring GetUserLanguageCode() { return GetLocaleText(LOCALE_ILANGUAGE); }

std::wstring DefaultLanguageName() { return morvane::DefaultLanguageName(GetUserLanguageCode()); }
