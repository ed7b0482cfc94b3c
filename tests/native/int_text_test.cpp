/*
 * Exercises ParseInt32 and ParseDigits, which read a whole text as a 32-bit integer or give
 * nullopt, without clamping, wrapping or stopping at the first odd character. ParseInt32 allows
 * leading spaces, a sign and hexadecimal prefixes, ParseDigits nothing but digits. Both tests walk
 * a table of IntCase.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/int_text.h"

namespace morvane {
namespace {

struct IntCase {
    const wchar_t* text;
    std::optional<std::int32_t> expected;
};

TEST(ParseInt32Test, ReadsTheSettingsAndCountForms)
{
    // The order is spaces, one sign, one prefix (0x, $ or x), then digits to the end: " -$ff"
    // gives -255, but "- 1" and "0x-1" fail. The limit depends on the sign, so -0x80000000 passes
    // while 0x80000000 is refused instead of wrapping. The lowest value is written as a
    // subtraction because 2147483648 does not fit an int.
    const IntCase cases[] = {
        {L"0", 0},
        {L" 12", 12},
        {L"   007", 7},
        {L"-1", -1},
        {L"+5", 5},
        {L"0x10", 16},
        {L"0X1f", 31},
        {L"$1F", 31},
        {L"x7", 7},
        {L"X7", 7},
        {L"-0x10", -16},
        {L" -$ff", -255},
        {L"2147483647", 2147483647},
        {L"-2147483648", -2147483647 - 1},
        {L"0x7FFFFFFF", 2147483647},
        {L"-0x80000000", -2147483647 - 1},
        {L"00000000000000000000012", 12},
        // Everything else falls back to the caller's default.
        {L"", std::nullopt},
        {L" ", std::nullopt},
        {L"yes", std::nullopt},
        {L"2147483648", std::nullopt},
        {L"-2147483649", std::nullopt},
        {L"99999999999999999999", std::nullopt},
        {L"0x80000000", std::nullopt},
        {L"$FFFFFFFF", std::nullopt},
        {L"0x", std::nullopt},
        {L"$", std::nullopt},
        {L"-", std::nullopt},
        {L"+-1", std::nullopt},
        {L"- 1", std::nullopt},
        {L"12 ", std::nullopt},
        {L"1.5", std::nullopt},
        {L"12a", std::nullopt},
        {L"1F", std::nullopt},
        {L"0x1G", std::nullopt},
        {L"0x-1", std::nullopt},
        {L"\t12", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseInt32(c.text), c.expected) << "text: \"" << std::wstring(c.text) << "\"";
}

TEST(ParseDigitsTest, AcceptsOnlyPlainDecimalDigits)
{
    // The limit is on the value, not on the length: 21 digits that come to 59 pass, ten that come
    // to 2147483648 do not.
    const IntCase cases[] = {
        {L"7", 7},
        {L"07", 7},
        {L"0", 0},
        {L"000000000000000000059", 59},
        {L"2147483647", 2147483647},
        {L"", std::nullopt},
        {L"2147483648", std::nullopt},
        {L"99999999999999999999", std::nullopt},
        {L"-1", std::nullopt},
        {L"+1", std::nullopt},
        {L" 1", std::nullopt},
        {L"1 ", std::nullopt},
        {L"1a", std::nullopt},
        {L"0x1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDigits(c.text), c.expected) << "text: \"" << std::wstring(c.text) << "\"";
}

}  // namespace
}  // namespace morvane
