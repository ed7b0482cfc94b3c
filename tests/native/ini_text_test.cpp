/*
 * Exercises IniText, an INI text held in memory that is edited line by line and read back by
 * section and key. Two tests run tables of EditCase: each case builds an IniText from one text,
 * applies an edit through Set, Remove or SetKeys, and compares the whole result, so a stray change
 * to a neighbouring line fails as well. Two more compare what KeysAndValues and Value return with
 * fixed answers. The last one joins both sides, writing values into odd texts and parsing the
 * result anew.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/ini_text.h"

namespace morvane {
namespace {

using namespace std::string_literals;

// Makes line ends and NULs visible in a failure message. A unit outside 0x20 to 0x7E becomes \x
// and its number in decimal, so NUL shows as \x0 and U+00EF as \x239.
std::string Shown(const std::wstring& text)
{
    std::string shown;
    for (const wchar_t c : text) {
        // CR and LF are tested first, since both lie below 0x20 and would otherwise come out as
        // numbers.
        if (c == L'\r')
            shown += "\\r";
        else if (c == L'\n')
            shown += "\\n";
        else if (c < 0x20 || c > 0x7E)
            shown += "\\x" + std::to_string(static_cast<unsigned>(c));
        else
            shown += static_cast<char>(c);
    }
    return shown;
}

// The texts are std::wstring rather than pointers because some cases hold a NUL, which would end a
// pointer's text early.
struct EditCase {
    const char* name;
    std::wstring before;
    std::function<void(IniText&)> edit;
    std::wstring after;
};

TEST(IniTextTest, AnEditChangesItsOwnLinesAndNoOther)
{
    // The inner lambda copies only the pointer, so the value passed must outlive the table; string
    // literals do.
    const auto setHour = [](const wchar_t* value) { return [=](IniText& ini) { ini.Set(L"set", L"Hour", value); }; };
    const auto setMinute = [](IniText& ini) { ini.Set(L"set", L"Minute", L"0"); };
    // A new key goes after the section's last line that is not blank and takes the text's own line
    // end, be it \r\n, \n or a lone \r; an empty text gets \r\n. A last line without a line end is
    // given one first, so "[set]\rHour=5" becomes "[set]\rHour=5\rMinute=0\r".
    const EditCase cases[] = {
        {"a key replaced in place, the lines around it kept",
         L"; mine\r\n[set]\r\nLater=1\r\nHour=5\r\nUnknown=x\r\n[other]\r\nHour=9\r\n", setHour(L"7"),
         L"; mine\r\n[set]\r\nLater=1\r\nHour=7\r\nUnknown=x\r\n[other]\r\nHour=9\r\n"},
        {"its spaces and its name's letter case kept", L"[SET]\n  hOUR =  5  \n", setHour(L"12"),
         L"[SET]\n  hOUR =  12  \n"},
        {"an empty value filled", L"[set]\r\nHour=\r\n", setHour(L"7"), L"[set]\r\nHour=7\r\n"},
        {"a line that reads as the value left alone", L"[set]\r\nHour = \"5\"\t\r\n", setHour(L"5"),
         L"[set]\r\nHour = \"5\"\t\r\n"},
        {"a new key after the section's last line, before its blank lines, with the text's line end",
         L"[set]\nHour=5\n; note\n\n\n[other]\nx=1\n", setMinute,
         L"[set]\nHour=5\n; note\nMinute=0\n\n\n[other]\nx=1\n"},
        {"a new key under a header alone", L"[set]\r\n\r\n[other]\r\n", setMinute,
         L"[set]\r\nMinute=0\r\n\r\n[other]\r\n"},
        {"a new key after a last line without a line end", L"[set]\rHour=5", setMinute, L"[set]\rHour=5\rMinute=0\r"},
        {"a missing section appended at the end", L"[other]\r\nx=1", setMinute,
         L"[other]\r\nx=1\r\n[set]\r\nMinute=0\r\n"},
        {"an empty text", L"", setMinute, L"[set]\r\nMinute=0\r\n"},
        {"keys outside the section are not its keys", L"Minute=5\r\n[set]\r\n[other]\r\nMinute=5\r\n", setMinute,
         L"Minute=5\r\n[set]\r\nMinute=0\r\n[other]\r\nMinute=5\r\n"},
        {"the first of repeated keys is the one set", L"[set]\r\nHour=5\r\nhour=6\r\n", setHour(L"7"),
         L"[set]\r\nHour=7\r\nhour=6\r\n"},
        {"the first of repeated sections is the one set", L"[set]\r\nA=1\r\n[Set]\r\nHour=5\r\n", setHour(L"7"),
         L"[set]\r\nA=1\r\nHour=7\r\n[Set]\r\nHour=5\r\n"},
        {"a line without '=' or opening with ';' is no key", L"[set]\r\nHour\r\n;Hour=5\r\n", setHour(L"7"),
         L"[set]\r\nHour\r\n;Hour=5\r\nHour=7\r\n"},
        {"a value with blanks or quotes at its ends goes inside quotes", L"[set]\r\nHour=5\r\nMinute=0\r\n",
         [](IniText& ini) {
             // Reading trims outer blanks and takes off one pair of matching quotes. Without the
             // added quotes, " 7 " would come back as "7" and 'x' as x.
             ini.Set(L"set", L"Hour", L" 7 ");
             ini.Set(L"set", L"Minute", L"'x'");
         },
         L"[set]\r\nHour=\" 7 \"\r\nMinute=\"'x'\"\r\n"},
        {"every line of a key removed, in its section only",
         L"[set]\r\nSleep=1\r\nA=1\r\nsleep=1\r\n[x]\r\nSleep=1\r\n",
         [](IniText& ini) { ini.Remove(L"set", L"Sleep"); }, L"[set]\r\nA=1\r\n[x]\r\nSleep=1\r\n"},
        {"removing what is not there changes nothing", L"[set]\nA=1",
         [](IniText& ini) {
             // One call misses the key, the other the section. Neither may add a section or a
             // final line end.
             ini.Remove(L"set", L"Sleep");
             ini.Remove(L"none", L"A");
         },
         L"[set]\nA=1"},
        {"a line cut at a NUL keeps what follows it", L"[set]\r\nHour=7\0junk\r\nMin\0ute=5\r\n"s,
         [](IniText& ini) {
             // Hour already reads as 7 because its value ends at the NUL, so the line stays, junk
             // included. "Min\0ute=5" is cut to "Min", which has no '=' and so is no key, and
             // Minute gets a line of its own. The s suffix keeps the literal whole past its NULs.
             ini.Set(L"set", L"Hour", L"7");
             ini.Set(L"set", L"Minute", L"1");
         },
         L"[set]\r\nHour=7\0junk\r\nMin\0ute=5\r\nMinute=1\r\n"s},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        IniText ini(c.before);
        c.edit(ini);
        EXPECT_EQ(Shown(ini.Text()), Shown(c.after));
    }
}

TEST(IniTextTest, ASectionsKeysAreSetAllAtOnce)
{
    using Keys = std::vector<std::pair<std::wstring, std::wstring>>;
    // The list is captured by copy, as the braced argument is gone before the edit runs.
    const auto setKeys = [](Keys keys) { return [=](IniText& ini) { ini.SetKeys(L"Schedule", keys); }; };
    // Names that are empty, start with a blank, ';' or '[', or hold '=' or a line break are
    // dropped, since a line written for them would not read back as that key. Of a name given
    // twice the first value counts.
    const EditCase cases[] = {
        {"no section and nothing to hold: no change", L"[set]\r\nA=1", setKeys({}), L"[set]\r\nA=1"},
        {"a section made for its keys, in their order", L"[set]\r\nA=1", setKeys({{L"2", L"b"}, {L"1", L"a"}}),
         L"[set]\r\nA=1\r\n[Schedule]\r\n2=b\r\n1=a\r\n"},
        {"lines edited in place, unlisted keys gone with all their lines, new keys after the last line",
         L"[schedule]\n; mine\n1 = old\n2=gone\nx=kept?\n2=gone too\n\n[set]\nA=1\n",
         setKeys({{L"3", L"c"}, {L"1", L"new"}, {L"x", L"kept?"}, {L"4", L"d"}}),
         L"[schedule]\n; mine\n1 = new\nx=kept?\n3=c\n4=d\n\n[set]\nA=1\n"},
        {"an empty list empties the section, its other lines kept", L"[Schedule]\r\n1=a\r\n;note\r\n2=b", setKeys({}),
         L"[Schedule]\r\n;note\r\n"},
        {"a second line of a listed key stays, unread as before", L"[Schedule]\r\n1=a\r\n1=b\r\n",
         setKeys({{L"1", L"c"}}), L"[Schedule]\r\n1=c\r\n1=b\r\n"},
        {"a later section of the same name is not this one", L"[Schedule]\r\n1=a\r\n[Schedule]\r\n2=b\r\n",
         setKeys({{L"2", L"c"}}), L"[Schedule]\r\n2=c\r\n[Schedule]\r\n2=b\r\n"},
        {"names in any letter case, values protected", L"[Schedule]\r\nKey=a\r\n",
         setKeys({{L"KEY", L" b "}, {L"new", L"'q'"}}), L"[Schedule]\r\nKey=\" b \"\r\nnew=\"'q'\"\r\n"},
        {"a key no line could hold, or given twice, is left out", L"",
         setKeys({{L"", L"x"},
                  {L"a=b", L"x"},
                  {L" a", L"x"},
                  {L"a\nb", L"x"},
                  {L";a", L"x"},
                  {L"[a]", L"x"},
                  {L"1", L"first"},
                  {L"1", L"second"}}),
         L"[Schedule]\r\n1=first\r\n"},
        {"the last line without a line end gets one", L"[Schedule]\n1=a", setKeys({{L"1", L"a"}, {L"2", L"b"}}),
         L"[Schedule]\n1=a\n2=b\n"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        IniText ini(c.before);
        c.edit(ini);
        EXPECT_EQ(Shown(ini.Text()), Shown(c.after));
    }
}

// Keys come back as spelt in the text, the first of each name only: "X=" is kept with an empty
// value and "x=dup" is passed over. A second [Schedule] adds nothing.
TEST(IniTextTest, ASectionsKeysComeInFileOrderAsTheReaderReadsThem)
{
    using Keys = std::vector<std::pair<std::wstring, std::wstring>>;
    const struct {
        std::wstring text;
        Keys keys;
    } cases[] = {
        {L"[other]\r\n1=x\r\n", {}},
        {L"[Schedule]\r\n", {}},
        {L"[SCHEDULE]\r\n 2 = b \r\n;1=x\r\nno key\r\n1=\"a\"\r\n2=again\r\nX=\r\nx=dup\r\n[Schedule]\r\n3=c\r\n",
         {{L"2", L"b"}, {L"1", L"a"}, {L"X", L""}}},
        {L"[Schedule]\r\n1=a\0junk\r\n"s, {{L"1", L"a"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Shown(c.text));
        const IniText ini(c.text);
        EXPECT_EQ(ini.KeysAndValues(L"Schedule"), c.keys);
        // Asks Value for the same keys, so that the two ways of reading cannot drift apart.
        for (const auto& [key, value] : c.keys)
            EXPECT_EQ(ini.Value(L"Schedule", key), value);
    }
}

TEST(IniTextTest, ReadsAsTheProfileReaderDoes)
{
    // A header may have blanks before it and text after its "]", but blanks inside the brackets
    // count as part of the name. Only the first [set] is searched, even when it is empty. In the
    // last case the quotes come off before the cut to kLongestValue, otherwise the opening quote
    // would be left in the result.
    const struct {
        std::wstring text;
        // nullopt means that there is no such key; an empty string means that the key is there
        // with nothing after its '='.
        std::optional<std::wstring> hour;
    } cases[] = {
        {L"[set]\r\nHour=7\r\n", L"7"},
        {L" [SET] ; mine\r\n  hOUR\t=  7 \x1A\r\n", L"7"},
        {L"[set]\r\nHour=\r\n", L""},
        {L"[set]\r\nHour=\"\"7\"\"\r\n", L"\"7\""},
        {L"[set]\r\nHour=' 5 '\r\n", L" 5 "},
        {L"[set]\r\nHour=\"\r\n", L"\""},
        {L"[set]\r\nHour=\"7'\r\n", L"\"7'"},
        {L"[set]\r\nHour=7\0junk\r\n"s, L"7"},
        {L"[set]\r\nHour=7\r\nHour=8\r\n", L"7"},
        {L"[set]\r\nHour=7\r\n[set]\r\nHour=8\r\n", L"7"},
        {L"[set]\r\n[set]\r\nHour=8\r\n", std::nullopt},
        {L"[set]\r\nHour\r\nHour=8\r\n", L"8"},
        {L"[set]\r\n;Hour=7\r\n", std::nullopt},
        {L"[set]\r\n=7\r\n", std::nullopt},
        {L"[ set ]\r\nHour=7\r\n", std::nullopt},
        {L"[set\r\nHour=7\r\n", std::nullopt},
        {L"Hour=7\r\n", std::nullopt},
        {L"[other]\r\nHour=7\r\n", std::nullopt},
        {L"[set]\r\nHou r=7\r\n", std::nullopt},
        {L"[set]\r\nHour=" + std::wstring(5000, L'9') + L"\r\n", std::wstring(IniText::kLongestValue, L'9')},
        {L"[set]\r\nHour=\"" + std::wstring(5000, L'9') + L"\"\r\n", std::wstring(IniText::kLongestValue, L'9')},
    };
    for (const auto& c : cases) {
        // Only the start is shown, as some texts run past 5000 units.
        SCOPED_TRACE(Shown(c.text.substr(0, 60)));
        EXPECT_EQ(IniText(c.text).Value(L"set", L"Hour"), c.hour);
    }
}

// Whatever a file holds, it comes back unit for unit, and a value set in it
// is read back as set.
TEST(IniTextTest, AnyTextComesBackWholeAndTakesAValue)
{
    // 7919 is odd, so each run of 256 steps meets every value from 0 to 255 once, NUL, CR and LF
    // among them, in a scattered order (0, 239, 222 and so on) that is the same on each run.
    std::wstring binary;
    for (unsigned i = 0; i < 5000; ++i)
        binary.push_back(static_cast<wchar_t>((i * 7919u) % 256u));
    const std::wstring texts[] = {
        L"", L"\r\n\n\r\r\n", L"[set", L"[]\r\n=\r\n==\r\n[set]]\r\n", L"\xFF\xFE[\0s\0e\0t\0]\0\r\0\n\0"s, binary,
    };
    for (const std::wstring& text : texts) {
        SCOPED_TRACE(Shown(text.substr(0, 40)));
        IniText ini(text);
        EXPECT_EQ(ini.Text(), text);
        for (const wchar_t* value : {L"C:\\a b\\c.exe", L" 7 ", L"\"q\"", L""}) {
            ini.Set(L"set", L"EventProgram", value);
            // Parsed anew from the text, so the value must really be in the lines and not just in
            // the object. The four values are set in turn on one IniText, so the later ones
            // replace a line that is already there.
            EXPECT_EQ(IniText(ini.Text()).Value(L"set", L"EventProgram"), value);
        }
        // The old text must still be the beginning of the new one, so whatever was added stands
        // after it.
        EXPECT_EQ(ini.Text().substr(0, text.size()), text) << "a line before the edit changed";
    }
}

}  // namespace
}  // namespace morvane
