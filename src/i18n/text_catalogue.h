#pragma once
// The texts the program says while it runs (balloons, messages, the warning,
// status texts, refusals, the usage), apart from the captions its windows'
// components carry. English is built in; a language file replaces a text by
// its key. A text's values go into named places such as "{program}", so a
// translation puts them where its word order wants them.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane {

enum class Text {
#define MORVANE_TEXT(name, english) name,
#include "i18n/texts.inc"
#undef MORVANE_TEXT
};

struct Place {
    std::wstring_view name;
    std::wstring_view value;
};

class TextCatalogue {
public:
    // English.
    TextCatalogue();

    // The text with its places filled in; a place not given stays as written.
    std::wstring operator()(Text text, std::initializer_list<Place> places = {}) const;

    // The text of that name (its key without "Text."), its places filled in;
    // nullopt for a name that is none of ours.
    std::optional<std::wstring> Said(std::wstring_view name,
                                     const std::vector<std::pair<std::wstring, std::wstring>>& places) const;

    // Back to English, before another language's texts are taken.
    void Reset();
    // A language file's line: a key of ours with a value that keeps every place
    // of the English text, and no other, replaces the text; anything else (a
    // key we do not know, an empty value, a place lost or misspelt) leaves the
    // English one. "\n", "\r", "\t" and "\\" in the value stand for a line
    // feed, a carriage return, a tab and a backslash, which a line of the file
    // cannot hold.
    bool Take(std::wstring_view key, std::wstring_view value);

    static constexpr std::wstring_view kKeyPrefix = L"Text.";
    static std::size_t Count();
    static Text At(std::size_t index) { return static_cast<Text>(index); }
    // "Text.Ready".
    static std::wstring KeyOf(Text text);
    static std::wstring_view EnglishOf(Text text);

private:
    std::vector<std::wstring> texts_;
};

// The English texts, for code that is given no language.
const TextCatalogue& EnglishTexts();

// The names of the places in a text, each once, in the order they first come.
std::vector<std::wstring> PlacesIn(std::wstring_view text);

}  // namespace morvane
