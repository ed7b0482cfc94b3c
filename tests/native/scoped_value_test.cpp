/*
 * Checks that ScopedValue sets a variable for the length of a scope and then restores what it held
 * before.
 */
#include "common/scoped_value.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace morvane {
namespace {

TEST(ScopedValueTest, PutsBackTheEarlierValueOnEveryWayOut)
{
    bool flag = false;
    {
        ScopedValue raised(flag, true);
        EXPECT_TRUE(flag);
        {
            // The value to restore is the one found on entry, here true, so nested scopes must not
            // fall back to false.
            ScopedValue inner(flag, true);
        }
        EXPECT_TRUE(flag) << "an inner scope keeps the outer one's setting";
    }
    EXPECT_FALSE(flag);

    EXPECT_THROW(
        {
            ScopedValue raised(flag, true);
            throw std::runtime_error("the body fails");
        },
        std::runtime_error);
    EXPECT_FALSE(flag) << "an exception must not leave the flag raised";
}

}  // namespace
}  // namespace morvane
