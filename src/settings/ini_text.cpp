/*
 * Holds an INI text as a list of lines, each with its own line end, and edits it in place, so
 * lines that are not touched come back unchanged. Nothing parsed is stored: a lookup runs Parse on
 * the lines again to find the section and then the key in its range. Set and SetKeys match names
 * the same way, so a new value lands in the line a read would return. Values pass through
 * ProtectedValue on the way in and AsRead on the way out. Ranges are plain indexes and go stale
 * once lines are added or removed.
 */
#include "settings/ini_text.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace morvane {

namespace {

// The blanks the profile reader drops around a line, a name and a value; ^Z,
// the old end-of-file mark, among them.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f' || c == 0x1A; }

// The reader's texts end at a NUL.
std::wstring_view UpToNul(std::wstring_view text) { return text.substr(0, text.find(L'\0')); }

// Folds A to Z only, whatever the locale: names that differ in the case of an accented letter stay
// different.
wchar_t Lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool SameName(std::wstring_view a, std::wstring_view b)
{
    // The sizes must match first, because std::equal reads b for as long as a lasts.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return Lower(x) == Lower(y); });
}

// A name as SameName compares it.
std::wstring Folded(std::wstring_view name)
{
    std::wstring folded(name);
    std::ranges::transform(folded, folded.begin(), Lower);
    return folded;
}

// Other is a line without a usable name, such as one with no equals sign; lookups pass over it and
// edits keep it.
enum class Kind { Blank, Section, Comment, Key, Other };

// What a line is to the reader, and where its name and value lie in it.
struct Parsed {
    Kind kind = Kind::Other;
    // A view into the parsed line's own text, dead once that text is changed.
    std::wstring_view name;
    // Both offsets count from the start of the whole line, not of its trimmed content, so a caller
    // can cut out or replace the value in place.
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
};

Parsed Parse(std::wstring_view line)
{
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && IsBlank(line[begin]))
        ++begin;
    while (end > begin && IsBlank(line[end - 1]))
        --end;
    if (begin == end)
        return {.kind = Kind::Blank};
    const std::wstring_view content = line.substr(begin, end - begin);
    if (content.front() == L'[') {
        // The last bracket closes the name, so "[a]b]" names a]b. Without one the line falls
        // through to the tests below, and "[a=b" is a key named [a.
        const std::size_t close = content.rfind(L']');
        if (close != std::wstring_view::npos)
            return {.kind = Kind::Section, .name = UpToNul(content.substr(1, close - 1))};
    }
    if (content.front() == L';')
        return {.kind = Kind::Comment};
    // The first equals sign splits the line: "a=b=c" has the value b=c.
    const std::size_t equals = content.find(L'=');
    if (equals == std::wstring_view::npos)
        return {};
    std::size_t nameEnd = equals;
    while (nameEnd > 0 && IsBlank(content[nameEnd - 1]))
        --nameEnd;
    const std::wstring_view name = UpToNul(content.substr(0, nameEnd));
    if (name.empty())
        return {};
    // equals counts from the trimmed start, so begin is added back: in "  a = b " this gives 2 + 2
    // + 1 = 5, and the blank there moves it on to 6. An empty value leaves both offsets equal.
    std::size_t valueBegin = begin + equals + 1;
    while (valueBegin < end && IsBlank(line[valueBegin]))
        ++valueBegin;
    return {.kind = Kind::Key, .name = name, .valueBegin = valueBegin, .valueEnd = end};
}

// A value as the reader hands it back: up to a NUL, one pair of matching
// quotes taken off, cut to its buffer. A quoted value too long for the buffer
// keeps its closing quote, as the reader's copy does.
std::wstring AsRead(std::wstring_view raw)
{
    // The cut at a NUL comes before the quotes are matched: a closing quote behind a NUL is gone,
    // and the opening one then stays in the value.
    std::wstring_view value = UpToNul(raw);
    bool quoted = false;
    // A pair needs two characters, so a lone quote is kept, while two quotes with nothing between
    // them read as an empty value.
    if (value.size() > 1 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front()) {
        quoted = true;
        value.remove_prefix(1);
    }
    std::wstring copy(value.substr(0, IniText::kLongestValue));
    if (quoted && value.size() <= IniText::kLongestValue + 1)
        copy.pop_back();
    return copy;
}

// A key's line takes the value as written; one that already reads as it is
// left as it is.
void SetValueInLine(std::wstring& text, const std::wstring& written)
{
    // The text must be a key's line: for other kinds both offsets are 0 and the value would be put
    // in at the front.
    const Parsed line = Parse(text);
    const std::size_t length = line.valueEnd - line.valueBegin;
    // Both sides are compared as read, so k='x' keeps its quotes when x is set. A replacement
    // covers the value alone, and the blanks around it survive.
    if (AsRead(std::wstring_view(text).substr(line.valueBegin, length)) != AsRead(written))
        text.replace(line.valueBegin, length, written);
}

}  // namespace

IniText::IniText(std::wstring_view text)
{
    while (!text.empty()) {
        const std::size_t stop = text.find_first_of(L"\r\n");
        // A last line without a line break is stored with an empty end; a text that finishes with
        // a break gets no extra empty line.
        if (stop == std::wstring_view::npos) {
            lines_.push_back({std::wstring(text), L""});
            break;
        }
        // CR LF counts as one end, a CR or LF by itself as another.
        const std::size_t endLength = text.substr(stop, 2) == L"\r\n" ? 2 : 1;
        lines_.push_back({std::wstring(text.substr(0, stop)), std::wstring(text.substr(stop, endLength))});
        text.remove_prefix(stop + endLength);
    }
}

std::optional<IniText::Range> IniText::Find(std::wstring_view section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Parsed header = Parse(lines_[i].text);
        // The first header with the name wins; a later section of the same name is not reached,
        // nor are lines above the first header.
        if (header.kind != Kind::Section || !SameName(header.name, section))
            continue;
        // end is one past the section's last line: the next header's index, or the number of lines
        // when no header follows. A section without lines has end equal to header + 1.
        std::size_t end = i + 1;
        while (end < lines_.size() && Parse(lines_[end].text).kind != Kind::Section)
            ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniText::FindKey(const Range& range, std::wstring_view key) const
{
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const Parsed line = Parse(lines_[i].text);
        if (line.kind == Kind::Key && SameName(line.name, key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::wstring> IniText::Value(std::wstring_view section, std::wstring_view key) const
{
    const auto range = Find(section);
    const auto found = range ? FindKey(*range, key) : std::nullopt;
    if (!found)
        return std::nullopt;
    const std::wstring& text = lines_[*found].text;
    const Parsed line = Parse(text);
    return AsRead(std::wstring_view(text).substr(line.valueBegin, line.valueEnd - line.valueBegin));
}

std::vector<std::pair<std::wstring, std::wstring>> IniText::KeysAndValues(std::wstring_view section) const
{
    std::vector<std::pair<std::wstring, std::wstring>> keys;
    const auto range = Find(section);
    if (!range)
        return keys;
    // A file may hold a great many lines: the names seen are looked up, not searched.
    std::unordered_set<std::wstring> seen;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        const std::wstring_view text = lines_[i].text;
        const Parsed line = Parse(text);
        // insert reports false for a name already seen, so of duplicate keys only the first is
        // listed, the one Value returns.
        if (line.kind != Kind::Key || !seen.insert(Folded(line.name)).second)
            continue;
        keys.emplace_back(line.name, AsRead(text.substr(line.valueBegin, line.valueEnd - line.valueBegin)));
    }
    return keys;
}

void IniText::Set(std::wstring_view section, std::wstring_view key, std::wstring_view value)
{
    const std::wstring written = ProtectedValue(value);
    const std::wstring keyLine = std::wstring(key) + L"=" + written;
    const auto range = Find(section);
    if (!range) {
        // A text may stop without a line break, and the new header would then run on from its last
        // line.
        if (!lines_.empty())
            Terminate(lines_.size() - 1);
        const std::wstring end = NewLineEnd();
        lines_.push_back({L"[" + std::wstring(section) + L"]", end});
        lines_.push_back({keyLine, end});
        return;
    }
    if (const auto found = FindKey(*range, key)) {
        SetValueInLine(lines_[*found].text, written);
        return;
    }
    // The new key goes below the section's last line that is not blank, so the blank lines before
    // the next header stay between the sections.
    const std::size_t last = LastKeyPlace(*range);
    Terminate(last);
    const auto at = lines_.begin() + static_cast<std::ptrdiff_t>(last + 1);
    lines_.insert(at, {keyLine, NewLineEnd()});
}

std::size_t IniText::LastKeyPlace(const Range& range) const
{
    // end is at least header + 1, so this cannot fall before the header. When only blank lines
    // follow the header, the header itself is the answer.
    std::size_t last = range.end - 1;
    while (last > range.header && Parse(lines_[last].text).kind == Kind::Blank)
        --last;
    return last;
}

// Makes the given keys the section's whole set: lines of other keys are dropped, listed ones take
// their value where they stand, and the rest are added at the end. Comments, blank lines and lines
// without a usable name stay.
void IniText::SetKeys(std::wstring_view section, const std::vector<std::pair<std::wstring, std::wstring>>& keys)
{
    // Each key by its name as the reader matches it, in one pass over the
    // section however many lines it holds.
    std::unordered_map<std::wstring, std::size_t> listed;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Each name is tried out in a small text and taken only if it reads back unchanged. An
        // empty name, " a", "a=b", ";a" or one with a line break fails and is not written.
        const IniText probe(L"[k]\n" + keys[i].first + L"=v");
        const auto read = probe.KeysAndValues(L"k");
        // emplace keeps the first of names that differ only in case, so later ones in the list are
        // ignored.
        if (read.size() == 1 && read[0].first == keys[i].first && read[0].second == L"v")
            listed.emplace(Folded(keys[i].first), i);
    }
    std::vector<bool> placed(keys.size(), false);
    auto range = Find(section);
    if (range) {
        std::vector<Line> kept(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(range->header + 1));
        for (std::size_t i = range->header + 1; i < range->end; ++i) {
            Line& line = lines_[i];
            const Parsed parsed = Parse(line.text);
            if (parsed.kind == Kind::Key) {
                const auto found = listed.find(Folded(parsed.name));
                if (found == listed.end())
                    continue;
                // Lookups stop at a name's first line, so that one takes the value; further lines
                // of the same name are kept as they are.
                if (!placed[found->second]) {
                    // This may change line.text, which parsed.name points into, so parsed must not
                    // be used afterwards.
                    SetValueInLine(line.text, ProtectedValue(keys[found->second].second));
                    placed[found->second] = true;
                }
            }
            kept.push_back(std::move(line));
        }
        // Taken before the lines behind the section are appended, this is the section's new end:
        // with the header at 2, an old end of 7 and two lines dropped, it is 5. LastKeyPlace needs
        // it below.
        const std::size_t end = kept.size();
        kept.insert(kept.end(), std::make_move_iterator(lines_.begin() + static_cast<std::ptrdiff_t>(range->end)),
                    std::make_move_iterator(lines_.end()));
        lines_ = std::move(kept);
        range->end = end;
    }
    std::vector<Line> added;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto found = listed.find(Folded(keys[i].first));
        if (found == listed.end() || found->second != i || placed[i])
            continue;
        added.push_back({keys[i].first + L"=" + ProtectedValue(keys[i].second), NewLineEnd()});
    }
    // With nothing to add, a section that does not exist is not created either.
    if (added.empty())
        return;
    std::size_t at = 0;
    if (range) {
        at = LastKeyPlace(*range);
        Terminate(at);
        ++at;
    } else {
        if (!lines_.empty())
            Terminate(lines_.size() - 1);
        lines_.push_back({L"[" + std::wstring(section) + L"]", NewLineEnd()});
        at = lines_.size();
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
}

void IniText::Remove(std::wstring_view section, std::wstring_view key)
{
    const auto range = Find(section);
    if (!range)
        return;
    // Each match goes, since erasing only the first would let a duplicate below it be read
    // instead. Going backwards keeps the indexes still to be visited valid.
    for (std::size_t i = range->end; i-- > range->header + 1;) {
        const Parsed line = Parse(lines_[i].text);
        if (line.kind == Kind::Key && SameName(line.name, key))
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

std::wstring IniText::Text() const
{
    std::wstring text;
    for (const Line& line : lines_)
        text += line.text + line.end;
    return text;
}

std::wstring IniText::NewLineEnd() const
{
    // New lines follow the first line end found in the text; CR LF serves a text that has none
    // yet.
    for (const Line& line : lines_)
        if (!line.end.empty())
            return line.end;
    return L"\r\n";
}

void IniText::Terminate(std::size_t line)
{
    if (lines_[line].end.empty())
        lines_[line].end = NewLineEnd();
}

std::wstring ProtectedValue(std::wstring_view value)
{
    // The reader would strip these characters at either edge, and it takes off one pair of quotes,
    // so an added pair shields them: "a" with its own quotes is written as ""a"" and reads back as
    // "a".
    const auto dropped = [](wchar_t c) { return c == L'"' || c == L'\'' || c == L'\r' || c == L'\n' || IsBlank(c); };
    if (!value.empty() && (dropped(value.front()) || dropped(value.back())))
        return L"\"" + std::wstring(value) + L"\"";
    return std::wstring(value);
}

}  // namespace morvane
