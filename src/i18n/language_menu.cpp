// The Language items of both menus: each names its language between the
// parentheses of its caption.

#include "app/main_window.h"
#include "i18n/language_catalogue.h"
#include "i18n/language_files.h"

// No check mark changes: the items are commands, not a choice shown.
void TFmain::NEnglishClick(ui::MenuItem* sender)
{
    const std::wstring name = morvane::LanguageNameFromCaption(sender->Caption());
    std::wstring reported;
    ApplyLanguage(name, reported);
    if (!reported.empty())
        CurrentLanguage = name;
}
