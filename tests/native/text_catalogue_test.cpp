/*
 * Checks how translated texts are accepted, filled with values and put back to English.
 * Translations go in through Take, which reports whether it accepted them, and come out through
 * the call operator, which is given the values by name. A test that takes a translation does so in
 * a catalogue of its own, so nothing carries over to the next. The last test makes the target
 * rules raise errors and rebuilds their messages from the catalogue.
 */
#include "i18n/text_catalogue.h"

#include "common/app_error.h"
#include "schedule/target_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace morvane {
namespace {

TEST(TextCatalogueTest, FillsPlacesWhereverTheTranslationPutsThem)
{
    TextCatalogue texts;
    EXPECT_EQ(texts(Text::ProgramNotRunning, {{L"program", L"a.exe"}}),
              L"a.exe is not running: there is nothing to wait for.");
    // Values are matched by name, not by position: this translation moves {next} to the front and
    // uses {operation} twice.
    ASSERT_TRUE(texts.Take(L"Text.Missed", L"{next}: {operation} ({missed}) {operation}"));
    EXPECT_EQ(texts(Text::Missed, {{L"operation", L"Sleep"}, {L"missed", L"1:00"}, {L"next", L"2:00"}}),
              L"2:00: Sleep (1:00) Sleep");
    // A value is not read for places again.
    EXPECT_EQ(texts(Text::ProgramNotRunning, {{L"program", L"{program}.exe"}}),
              L"{program}.exe is not running: there is nothing to wait for.");
}

TEST(TextCatalogueTest, TakesOnlyWhatKeepsTheEnglishPlaces)
{
    struct Case {
        const wchar_t* key;
        const wchar_t* value;
        bool taken;
        const wchar_t* shown;  // Text::NotRunning for "x.exe"
    };
    // The key matches in any letter case, but a value that drops, misspells or adds a place is
    // refused, as is an empty one. In the last row backslash-n and backslash-t become a line break
    // and a tab, a doubled backslash becomes one, and the lone backslash at the end stays.
    const Case cases[] = {
        {L"Text.NotRunning", L"{program} läuft nicht", true, L"x.exe läuft nicht"},
        {L"text.notrunning", L"{program} läuft nicht", true, L"x.exe läuft nicht"},
        {L"Text.NotRunning", L"läuft nicht", false, L"x.exe is not running: nothing was changed"},
        {L"Text.NotRunning", L"{programm} läuft nicht", false, L"x.exe is not running: nothing was changed"},
        {L"Text.NotRunning", L"{program} {pid}", false, L"x.exe is not running: nothing was changed"},
        {L"Text.NotRunning", L"", false, L"x.exe is not running: nothing was changed"},
        {L"Text.NotRunnin", L"{program}", false, L"x.exe is not running: nothing was changed"},
        {L"Fmain.NotRunning", L"{program}", false, L"x.exe is not running: nothing was changed"},
        {L"Text.", L"{program}", false, L"x.exe is not running: nothing was changed"},
        {L"Text.NotRunning", L"a\\nb\\tc\\\\n {program}\\", true, L"a\nb\tc\\n x.exe\\"},
    };
    for (const Case& c : cases) {
        // A fresh catalogue for each row, or an accepted translation would still show in the
        // refused rows after it.
        TextCatalogue texts;
        EXPECT_EQ(texts.Take(c.key, c.value), c.taken) << c.key << L" = " << c.value;
        EXPECT_EQ(texts(Text::NotRunning, {{L"program", L"x.exe"}}), c.shown) << c.key << L" = " << c.value;
    }
}

TEST(TextCatalogueTest, ResetBringsEnglishBack)
{
    TextCatalogue texts;
    ASSERT_TRUE(texts.Take(L"Text.Ready", L"Bereit"));
    EXPECT_EQ(texts(Text::Ready), L"Bereit");
    // The shared English texts must not change when another catalogue takes a translation.
    EXPECT_EQ(EnglishTexts()(Text::Ready), L"Ready");
    texts.Reset();
    EXPECT_EQ(texts(Text::Ready), L"Ready");
}

TEST(TextCatalogueTest, KeysAreUniqueAndPlacesWellFormed)
{
    std::vector<std::wstring> keys;
    for (std::size_t i = 0; i < TextCatalogue::Count(); ++i) {
        const Text text = TextCatalogue::At(i);
        keys.push_back(TextCatalogue::KeyOf(text));
        // The English has to pass the same check as a translation.
        EXPECT_EQ(TextCatalogue().Take(keys.back(), TextCatalogue::EnglishOf(text)), true) << keys.back();
    }
    // Sorting brings equal keys together, since adjacent_find compares only neighbours.
    std::ranges::sort(keys);
    EXPECT_EQ(std::ranges::adjacent_find(keys), keys.end());
    // A repeated place is listed once; empty braces, a name with a space and an unclosed brace are
    // not places.
    EXPECT_EQ(PlacesIn(L"{a} {b} {a} {} {c d} {x"), (std::vector<std::wstring>{L"a", L"b"}));
}

// An error raised in English says the same through its text.
TEST(TextCatalogueTest, RaisedErrorsSayTheirEnglishThroughTheirText)
{
    const std::function<void()> raises[] = {
        [] { CountdownTarget(0, L"9x", CountdownUnit::Minute); },
        [] {
            TimingTarget(CivilDate{2026, 12, 15}, L"15.12.2026", L"25", L"2");
        },
    };
    for (const auto& raise : raises) {
        try {
            raise();
            // Without this, a call that raised nothing would pass unnoticed.
            ADD_FAILURE() << "nothing raised";
        } catch (const AppError& error) {
            EXPECT_EQ(EnglishTexts().Said(error.TextName(), error.PlaceValues()), error.Message());
        }
    }
}

}  // namespace
}  // namespace morvane
