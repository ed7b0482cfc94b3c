#pragma once
// Language names: the twelve the program knows, the default one picked from the
// user's locale, and the name carried by a Language menu caption.

#include <string>
#include <string_view>

namespace morvane {

// The language name for a user language code such as "0409". The match is exact
// and case-sensitive; any code outside the catalogue, the empty one too, gives
// "English".
std::wstring DefaultLanguageName(std::wstring_view userLanguageCode);

// The one user language code on which the program refuses to run.
bool IsRefusedLanguageCode(std::wstring_view code);

// The text between the first "(" and the first ")" of a caption. Each is looked
// up on its own: with no "(" the name runs from the start up to ")", and a ")"
// missing or before the "(" gives the empty name.
std::wstring LanguageNameFromCaption(std::wstring_view caption);

// A language name becomes a file name, so one that could climb out of or leave
// the language folder is refused. The empty name passes: it names no file.
bool IsSafeLanguageName(std::wstring_view name);

}  // namespace morvane
