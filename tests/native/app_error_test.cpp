/*
 * Fixes by a table which last characters make WithFullStop add a full stop: a letter and '/' get
 * one, while a text ending in '.', ',', '!' or ')' and an empty text come back unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/app_error.h"

namespace morvane {
namespace {

TEST(WithFullStopTest, EndsTheSentenceUnlessPunctuationAlreadyDoes)
{
    const struct {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"a", L"a."},   {L"Invalid argument to date encode", L"Invalid argument to date encode."},
        {L"x!", L"x!"},  {L"(x)", L"(x)"},
        {L"x.", L"x."},  {L"x,", L"x,"},
        {L"x/", L"x/."},  // '/' sorts just after '.'
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithFullStop(c.text), c.expected) << "text: \"" << std::wstring(c.text) << "\"";
}

}  // namespace
}  // namespace morvane
