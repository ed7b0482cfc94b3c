/*
 * Checks by tables which way texts read. The first test judges whole sets of texts, where a few
 * words in the other direction must not change the answer. The second judges single characters,
 * which may count for one direction or for neither.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/text_direction.h"

namespace morvane {
namespace {

TEST(TextDirectionTest, TextsReadTheWayMostOfTheirLettersDo)
{
    // Letters are weighed across the whole set: the Hebrew row has 14 Hebrew letters against the 7
    // of the Latin name. The row with vowel marks is close, 8 Arabic letters to 7 Latin ones, so
    // counting its marks as left to right would turn the result. A set with no letters at all
    // reads left to right.
    const struct {
        const char* what;
        std::vector<std::wstring> texts;
        bool rightToLeft;
    } cases[] = {
        {"Arabic, with the product's Latin name and full-width colons",
         {L"Morvane", L"حول Lindqvar", L"في وقت محدد", L"يوم：", L"إعادة التشغيل", L"قفل/تبديل"},
         true},
        {"Hebrew", {L"כיבוי", L"הפעלה מחדש", L"Morvane"}, true},
        {"Arabic with vowel marks and Arabic-Indic digits", {L"بَعْدَ ١٠ دَقَائِق", L"Morvane 3.0"}, true},
        {"English", {L"Timing Shutdown", L"Date\uFF1A", L"Lock/Swich User", L"Morvane(Start)"}, false},
        {"Simplified Chinese", {L"定时关机", L"日期：", L"关机"}, false},
        {"Russian", {L"Выключение", L"Перезагрузка", L"Дата："}, false},
        {"Korean and Japanese", {L"시스템 종료", L"シャットダウン"}, false},
        {"Latin product names with a few Arabic words",
         {L"Morvane", L"Lindqvar Systems", L"Windows Task Scheduler", L"حول", L"OK"},
         false},
        {"no texts", {}, false},
        {"empty texts", {L"", L""}, false},
        {"only digits, spaces and punctuation", {L"12:30", L"- ( ) ：", L"١٢٣"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadsRightToLeft(c.texts), c.rightToLeft) << c.what;
}

TEST(TextDirectionTest, LettersAreToldFromMarksDigitsAndSymbols)
{
    // Two flags rather than one, because marks, digits and symbols must answer false to both
    // questions, even those from a right-to-left script.
    const struct {
        // A full code point, as 0x1E900 does not fit in a 16-bit wchar_t.
        char32_t c;
        bool rightToLeft;
        bool leftToRight;
    } cases[] = {
        {U'ا', true, false},    {U'ש', true, false},    {0x0710, true, false},  // Syriac
        {0x0780, true, false},  {0x07CA, true, false},  {0xFEDF, true, false},  // Thaana, N'Ko, a presentation form
        {0x1E900, true, false}, {U'A', false, true},    {U'é', false, true},    // Adlam
        {U'Ж', false, true},    {U'中', false, true},   {U'한', false, true},
        {0x064E, false, false}, {0x0661, false, false}, {0x06F5, false, false},  // a vowel mark and digits
        {0x05B4, false, false}, {U'1', false, false},   {U' ', false, false},    // a Hebrew point
        {U'：', false, false},  {U'(', false, false},   {0x00D7, false, false},  // the multiplication sign
    };
    for (const auto& c : cases) {
        // The cast makes a failure print the code point as a number.
        EXPECT_EQ(IsRightToLeftLetter(c.c), c.rightToLeft) << static_cast<unsigned>(c.c);
        EXPECT_EQ(IsLeftToRightLetter(c.c), c.leftToRight) << static_cast<unsigned>(c.c);
    }
}

}  // namespace
}  // namespace morvane
