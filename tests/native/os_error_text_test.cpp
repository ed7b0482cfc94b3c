/*
 * Exercises OsErrorText, which joins an error code and its description into one message.
 */
#include <gtest/gtest.h>

#include "common/os_error_text.h"

using morvane::OsErrorText;

TEST(OsErrorTextTest, CodeAndTrimmedDescriptionWithOnePeriod)
{
    EXPECT_EQ(OsErrorText(5, L"Access is denied.\r\n"), L"System Error.  Code: 5.\r\nAccess is denied.");
    // The whole tail of blanks and periods goes before one period is added.
    EXPECT_EQ(OsErrorText(1234, L"Odd text. . "), L"System Error.  Code: 1234.\r\nOdd text.");
    EXPECT_EQ(OsErrorText(87, L""), L"System Error.  Code: 87.\r\n.");
}

TEST(OsErrorTextTest, NoCodeGivesTheGenericText)
{
    // With code 0 the description is dropped.
    EXPECT_EQ(OsErrorText(0, L"ignored"), L"A call to an OS function failed");
}
