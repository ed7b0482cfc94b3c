/*
 * Keeps one current text per built-in entry, starting from English and replaced line by line from
 * language files. Take finds the entry by key, turns escapes into characters and stores the result
 * only if its places agree with the English text. Lookups by enumerator or by name then run the
 * stored pattern through Fill, which puts in the caller's values. Reset must come before another
 * language's lines, or texts that language lacks would stay in the previous one.
 */
#include "i18n/text_catalogue.h"

#include <algorithm>
#include <iterator>

namespace morvane {

namespace {

struct Entry {
    std::wstring_view name;
    std::wstring_view english;
};

// The Text enumeration expands the same list, so an enumerator's value is both its row here and
// its slot in texts_. That lets the lookups index directly, without a search or a range check.
constexpr Entry kEntries[] = {
#define MORVANE_TEXT(name, english) {L## #name, english},
#include "i18n/texts.inc"
#undef MORVANE_TEXT
};

bool IsPlaceChar(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'); }

// The place that starts at `at` ("{name}"), or the empty name when none does.
std::wstring_view PlaceAt(std::wstring_view text, std::size_t at)
{
    if (text[at] != L'{')
        return {};
    std::size_t end = at + 1;
    while (end < text.size() && IsPlaceChar(text[end]))
        ++end;
    if (end == at + 1 || end >= text.size() || text[end] != L'}')
        return {};
    return text.substr(at + 1, end - at - 1);
}

// Reads left to right, so an escaped backslash is used up before the character after it: two
// backslashes and an n give a backslash and an n, not a line feed. A backslash before any other
// character, or at the end, is kept.
std::wstring Unescape(std::wstring_view value)
{
    std::wstring text;
    text.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == L'\\' && i + 1 < value.size()) {
            const wchar_t next = value[i + 1];
            if (next == L'n' || next == L'r' || next == L't' || next == L'\\') {
                text += next == L'n' ? L'\n' : next == L'r' ? L'\r' : next == L't' ? L'\t' : L'\\';
                ++i;
                continue;
            }
        }
        text += value[i];
    }
    return text;
}

// Sorting lets a translation reorder its places. PlacesIn lists each name once, so repeating a
// place is accepted too, while a name differing only in case is not.
bool SamePlaces(std::wstring_view a, std::wstring_view b)
{
    std::vector<std::wstring> left = PlacesIn(a);
    std::vector<std::wstring> right = PlacesIn(b);
    std::ranges::sort(left);
    std::ranges::sort(right);
    return left == right;
}

}  // namespace

TextCatalogue::TextCatalogue() { Reset(); }

void TextCatalogue::Reset()
{
    texts_.resize(std::size(kEntries));
    std::ranges::transform(kEntries, texts_.begin(), [](const Entry& e) { return std::wstring(e.english); });
}

std::size_t TextCatalogue::Count() { return std::size(kEntries); }

std::wstring TextCatalogue::KeyOf(Text text)
{
    return std::wstring(kKeyPrefix) + std::wstring(kEntries[static_cast<std::size_t>(text)].name);
}

std::wstring_view TextCatalogue::EnglishOf(Text text) { return kEntries[static_cast<std::size_t>(text)].english; }

bool TextCatalogue::Take(std::wstring_view key, std::wstring_view value)
{
    if (value.empty() || key.size() <= kKeyPrefix.size())
        return false;
    const auto sameIgnoringCase = [](std::wstring_view a, std::wstring_view b) {
        return std::ranges::equal(a, b, [](wchar_t x, wchar_t y) {
            const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; };
            return lower(x) == lower(y);
        });
    };
    // Keys are matched as the rest of a language file's keys are: without regard to case.
    if (!sameIgnoringCase(key.substr(0, kKeyPrefix.size()), kKeyPrefix))
        return false;
    const std::wstring_view name = key.substr(kKeyPrefix.size());
    const auto entry = std::ranges::find_if(kEntries, [&](const Entry& e) { return sameIgnoringCase(e.name, name); });
    if (entry == std::end(kEntries))
        return false;
    std::wstring text = Unescape(value);
    // The check is against the built-in English, not the slot's current text, and comes before the
    // slot is touched. A refused line therefore leaves an earlier file's translation standing.
    if (!SamePlaces(text, entry->english))
        return false;
    texts_[static_cast<std::size_t>(entry - std::begin(kEntries))] = std::move(text);
    return true;
}

namespace {

// A value is put in as it is: braces in a program's name are not places.
template <typename Places, typename NameOf, typename ValueOf>
std::wstring Fill(const std::wstring& pattern, const Places& places, NameOf nameOf, ValueOf valueOf)
{
    std::wstring filled;
    filled.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::wstring_view name = PlaceAt(pattern, i);
        const auto place = name.empty() ? std::end(places) : std::ranges::find_if(places, [&](const auto& p) {
            return std::wstring_view(nameOf(p)) == name;
        });
        // Only one character is copied, so a stray brace or a place without a value comes out as
        // written, character by character.
        if (place == std::end(places)) {
            filled += pattern[i];
            continue;
        }
        filled += valueOf(*place);
        // Skips the name and one brace; the loop's own step skips the other. For "{program}" that
        // is 7 + 1 + 1 = 9 characters. Scanning resumes in the pattern, so the inserted value is
        // never searched for places.
        i += name.size() + 1;
    }
    return filled;
}

}  // namespace

std::wstring TextCatalogue::operator()(Text text, std::initializer_list<Place> places) const
{
    const std::wstring& pattern = texts_[static_cast<std::size_t>(text)];
    if (places.size() == 0)
        return pattern;
    return Fill(
        pattern, places, [](const Place& p) { return p.name; }, [](const Place& p) { return p.value; });
}

std::optional<std::wstring> TextCatalogue::Said(std::wstring_view name,
                                                const std::vector<std::pair<std::wstring, std::wstring>>& places) const
{
    // The name must match in case here, unlike the keys given to Take.
    const auto entry = std::ranges::find(kEntries, name, &Entry::name);
    if (entry == std::end(kEntries))
        return std::nullopt;
    using Pair = std::pair<std::wstring, std::wstring>;
    return Fill(
        texts_[static_cast<std::size_t>(entry - std::begin(kEntries))], places,
        [](const Pair& p) -> const std::wstring& { return p.first; },
        [](const Pair& p) -> const std::wstring& { return p.second; });
}

const TextCatalogue& EnglishTexts()
{
    // Built on the first call and shared by all later ones; being const, it can't take a
    // translation.
    static const TextCatalogue english;
    return english;
}

std::vector<std::wstring> PlacesIn(std::wstring_view text)
{
    std::vector<std::wstring> names;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::wstring_view name = PlaceAt(text, i);
        if (!name.empty() && std::ranges::find(names, name) == names.end())
            names.emplace_back(name);
    }
    return names;
}

}  // namespace morvane
