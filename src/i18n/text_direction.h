#pragma once
// Which way a language reads, told by its own texts: the language files carry
// no locale, and a list of file names would miss a language added as a file.

#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// Whether a character (a code point) is a letter of a right-to-left script
// (Hebrew, Arabic, Syriac, Thaana, N'Ko, ...), or one of a left-to-right script
// (Latin, Greek, Cyrillic, the Indic and East Asian scripts, ...). Digits,
// punctuation, spaces and combining marks are neither: they take the way of
// the text around them.
bool IsRightToLeftLetter(char32_t c);
bool IsLeftToRightLetter(char32_t c);

// Whether texts read right to left: more of their letters come from
// right-to-left scripts than from left-to-right ones. Product names in Latin
// letters among Arabic texts do not turn them, nor a few Arabic words a file
// of Latin ones; texts with no letters at all read left to right.
bool ReadsRightToLeft(const std::vector<std::wstring>& texts);

}  // namespace morvane
