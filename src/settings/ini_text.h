#pragma once
// An INI file's text as the program reads and edits set.ini: a list of lines,
// each kept with its own units and its own line end, so that what the program
// does not change (other sections, keys it does not know, comments, blank
// lines, a line no reader understands) is written back exactly as it was.
//
// The text is in code units: UTF-16's, or one unit a byte for a file in a code
// page or in UTF-8. Every character the rules look at (the brackets, ';', '=',
// the blanks and the line ends) is plain ASCII, and a multi-byte letter of a
// code page starts with a byte beyond it, so a byte file is read and edited
// without being decoded: a name of ours never matches a name with such a
// letter, and a byte the program does not understand passes through untouched.
//
// The rules are the system's profile reader's: a section runs from its
// "[name]" line to the next one, and the first section of a name is the one
// read; in it the first "key=value" line of a key is read, names matched in
// any letter case, the blanks around names and values dropped; a line that
// opens with ';' is a comment, one without '=' is no key.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane {

class IniText {
public:
    IniText() = default;
    explicit IniText(std::wstring_view text);

    // The value of the key as a reader gets it: up to a NUL, one pair of
    // matching quotes taken off, at most kLongestValue units. None when the
    // first section of that name has no such key, or there is no such section.
    std::optional<std::wstring> Value(std::wstring_view section, std::wstring_view key) const;

    // The keys of the first section of that name in the file's order, each
    // with its value as Value reads it, from the key's first line: what a
    // reader gets key by key. Empty when there is no such section.
    std::vector<std::pair<std::wstring, std::wstring>> KeysAndValues(std::wstring_view section) const;

    // The first such key takes the value in its own line, whose other units
    // stay; a line that already reads as the value is left as it is. A new key
    // goes after the section's last line that is not blank, a new section at
    // the end of the text, each line ending as the text's first line does.
    void Set(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    // Every line of the key in that section goes, so that no second one is read
    // in its place.
    void Remove(std::wstring_view section, std::wstring_view key);
    // The section holds those keys with those values and no other: a listed
    // key takes its value in its first line as Set does, every line of a key
    // not listed goes as Remove does, and the keys new to the section follow
    // its last line that is not blank, in the order given. A section that is
    // not there is made only for a key to go in it. A key that a line could
    // not hold as its own name (empty, with '=' or a line end in it, blanks at
    // its ends...) is left out, as is a key given a second time.
    void SetKeys(std::wstring_view section, const std::vector<std::pair<std::wstring, std::wstring>>& keys);

    std::wstring Text() const;

    // The profile reader's buffer held this many characters: a longer value was
    // always read cut to it.
    static constexpr std::size_t kLongestValue = 2047;

private:
    struct Line {
        std::wstring text;
        // "\r\n", "\n", "\r", or nothing for a last line without one.
        std::wstring end;
    };
    // The first line of the first section of that name, and the line after
    // the section's last; none when there is no such section.
    struct Range {
        std::size_t header;
        std::size_t end;
    };
    std::optional<Range> Find(std::wstring_view section) const;
    // The first line of the key within the range.
    std::optional<std::size_t> FindKey(const Range& range, std::wstring_view key) const;
    // The line end new lines take.
    std::wstring NewLineEnd() const;
    // Ends the line with a line end, so that one can follow it.
    void Terminate(std::size_t line);
    // The index after which a new key of the section goes.
    std::size_t LastKeyPlace(const Range& range) const;

    std::vector<Line> lines_;
};

// The value as written into a line: one that a reader would lose units of
// (blanks or a quote at an end) goes inside quotes, which the reader takes off.
std::wstring ProtectedValue(std::wstring_view value);

}  // namespace morvane
