/*
 * Exercises the lookups that turn a language code or a menu caption into a language name, and the
 * check that such a name cannot lead out of a folder. Codes are matched exactly, with English as
 * the fallback, and one code is also singled out for refusal. The last test chains two steps,
 * passing the name cut from a caption straight to the check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/language_catalogue.h"

namespace morvane {
namespace {

TEST(DefaultLanguageNameTest, EveryCatalogueCodeGivesItsRowName)
{
    // A separate copy of the catalogue, so a code moved to another row there fails here. For the
    // English row the expected name equals the fallback, so it is the other rows that show a code
    // was really found.
    const struct {
        const wchar_t* name;
        std::vector<const wchar_t*> codes;
    } rows[] = {
        {L"English",
         {L"0C09", L"2809", L"1009", L"2409", L"1809", L"2009", L"1409", L"3409", L"1C09", L"2C09", L"0809", L"0409",
          L"3009"}},
        {L"French", {L"000C", L"080C", L"0C0C", L"040C", L"140C", L"180C", L"100C"}},
        {L"German", {L"0007", L"0C07", L"0407", L"1407", L"1007", L"0807"}},
        {L"Japanese", {L"0011", L"0411"}},
        {L"Spanish",
         {L"2C0A", L"400A", L"340A", L"240A", L"140A", L"1C0A", L"300A", L"440A", L"100A", L"480A", L"080A", L"4C0A",
          L"180A", L"3C0A", L"280A", L"500A", L"0C0A", L"380A", L"200A"}},
        {L"Italian", {L"0010", L"0410", L"0810"}},
        {L"ChineseSimplified", {L"0C04", L"1404", L"0804", L"0004", L"1004"}},
        {L"ChineseTraditional", {L"0404", L"7C04"}},
        {L"Arabic",
         {L"1401", L"3C01", L"0C01", L"0801", L"2C01", L"3401", L"3001", L"1001", L"1801", L"2001", L"4001", L"0401",
          L"2801", L"1C01", L"3801", L"2401"}},
        {L"Portuguese", {L"0016", L"0416", L"0816"}},
        {L"Russian", {L"0019", L"0419"}},
        {L"Korean", {L"0012", L"0412"}},
    };
    // The rows add up as 13 + 7 + 6 + 2 + 19 + 3 + 5 + 2 + 16 + 3 + 2 + 2 = 80; a code added to a
    // row needs the sum raised too.
    std::size_t total = 0;
    for (const auto& row : rows) {
        for (const auto* code : row.codes)
            EXPECT_EQ(DefaultLanguageName(code), row.name) << "code: " << std::wstring(code);
        total += row.codes.size();
    }
    EXPECT_EQ(total, 80u);  // guards this table against a dropped or doubled code
}

TEST(DefaultLanguageNameTest, LookAlikeCodesFallBackToEnglish)
{
    // The lookup neither folds letter case, trims blanks nor matches a part of a code. Nor can the
    // name be worked out from a code's last digits: 000C and 0007 are catalogued, 0009 and 000A
    // are not.
    const wchar_t* const codes[] = {
        L"0c0c",  // lower-case hex of French
        L"7c04",  // lower-case hex of ChineseTraditional
        L"0009",  // neutral English is not catalogued
        L"000A",  // neutral Spanish is not catalogued
        L"0001",  // neutral Arabic is not catalogued
        L"",
        L"04090",  // a catalogued code with a digit too many
        L"040",   L" 0407",
    };
    for (const auto* code : codes)
        EXPECT_EQ(DefaultLanguageName(code), L"English") << "code: \"" << std::wstring(code) << "\"";
}

TEST(RefusedLanguageCodeTest, OnlyExactly0804IsRefused)
{
    EXPECT_TRUE(IsRefusedLanguageCode(L"0804"));
    // The refusal does not touch the name lookup, which still answers for 0804, so a caller has to
    // ask both.
    EXPECT_EQ(DefaultLanguageName(L"0804"), L"ChineseSimplified");
    for (const auto* code : {L"", L"804", L"08040", L"0C04", L"0404", L"0409"})
        EXPECT_FALSE(IsRefusedLanguageCode(code)) << "code: \"" << std::wstring(code) << "\"";
}

TEST(LanguageNameFromCaptionTest, TakesTextBetweenFirstParentheses)
{
    // Both parentheses are searched from the start. In "a(b(c)d)" they are at 1 and 5, which
    // leaves units 2 to 4, "b(c". A ")" that is missing or comes before the "(" gives an empty
    // name.
    const struct {
        const wchar_t* caption;
        const wchar_t* expected;
    } cases[] = {
        {L"English(English)", L"English"},
        {L"Deutsch(German)", L"German"},
        {L"Fran\u00E7ais(French)", L"French"},
        {L"Espa\u00F1ol(Spanish)", L"Spanish"},
        {L"\u65E5\u672C\u8A9E(Japanese)", L"Japanese"},
        {L"Franz\u00F6sisch (French)", L"French"},  // a translated caption keeping the name
        {L"a(b)c(d)", L"b"},
        {L"a(b(c)d)", L"b(c"},  // first "(" and first ")" are found on their own
        {L"abc)", L"abc"},      // no "(": the name runs from the start
        {L"ab)c)", L"ab"},
        {L")", L""},
        {L"()", L""},
        {L"abc(", L""},  // no ")"
        {L"abc(def", L""},
        {L")x(y", L""},  // ")" before "("
        {L")x(y)", L""},
        {L"abc", L""},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageNameFromCaption(c.caption), c.expected) << "caption: \"" << std::wstring(c.caption) << "\"";
}

TEST(IsSafeLanguageNameTest, RefusesNamesThatReachOutsideTheFolder)
{
    // Refused are "\", "/", ":", ".." anywhere in the name, and device names in any letter case. A
    // device name must match as a whole, so COM10 and Console pass. The empty name passes too, so
    // a true result does not mean that there is a name.
    const struct {
        const wchar_t* name;
        bool safe;
    } cases[] = {
        {L"German", true},   {L"ChineseSimplified", true},
        {L"", true},         {L"v1.2", true},
        {L"..\\x", false},   {L"COM1", false},
        {L"lpt9", false},    {L"Con", false},
        {L"CONOUT$", false}, {L"COM10", true},
        {L"Console", true},  {L"a\\b", false},
        {L"a/b", false},     {L"C:x", false},
        {L"..", false},      {L"a..b", false},
        {L"\\", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeLanguageName(c.name), c.safe) << "name: \"" << std::wstring(c.name) << "\"";
}

TEST(IsSafeLanguageNameTest, CaptionsOfTheMenuGiveSafeNames)
{
    // A translated caption can carry any text between its parentheses.
    EXPECT_TRUE(IsSafeLanguageName(LanguageNameFromCaption(L"\u65E5\u672C\u8A9E(Japanese)")));
    // The caption step hands over "..\..\evil" unchanged, so the check after it has to catch it.
    EXPECT_FALSE(IsSafeLanguageName(LanguageNameFromCaption(L"x(..\\..\\evil)")));
}

}  // namespace
}  // namespace morvane
