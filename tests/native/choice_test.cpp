/*
 * Checks a holder of one optional value that tells its subscribers when the value changes. Set
 * replaces the value, and Pick does the same except that picking the held value clears it.
 * Subscribers are called in the order they subscribed and hear nothing when the value stays as it
 * was. Flag follows the same rules, being on while it holds FlagOn::On.
 */
#include "common/choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace morvane {
namespace {

enum class Fruit { Apple, Pear, Plum };
using Held = std::optional<Fruit>;

TEST(ChoiceTest, SetAndPickChangeTheValueAndOnlyAChangeIsHeard)
{
    enum class Act { Set, Pick };
    const struct {
        Held from;
        Act act;
        Held value;  // what is set or picked; a pick always names a value
        Held to;
    } cases[] = {
        {Fruit::Apple, Act::Set, Fruit::Pear, Fruit::Pear},
        {Fruit::Apple, Act::Set, Fruit::Apple, Fruit::Apple},  // no change, nobody hears
        {Fruit::Apple, Act::Set, std::nullopt, std::nullopt},
        {std::nullopt, Act::Set, std::nullopt, std::nullopt},
        {std::nullopt, Act::Set, Fruit::Plum, Fruit::Plum},
        {Fruit::Apple, Act::Pick, Fruit::Plum, Fruit::Plum},
        {Fruit::Plum, Act::Pick, Fruit::Plum, std::nullopt},  // the held value taken back
        {std::nullopt, Act::Pick, Fruit::Pear, Fruit::Pear},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << (c.from ? static_cast<int>(*c.from) : -1) << " act "
                                        << static_cast<int>(c.act) << " value "
                                        << (c.value ? static_cast<int>(*c.value) : -1));
        Choice<Fruit> choice(c.from);
        std::vector<Held> first;
        std::vector<Held> second;
        choice.Subscribe([&](const Held& now) { first.push_back(now); });
        choice.Subscribe([&](const Held& now) {
            // The first listener has already stored this change when the second runs, so its list
            // is one longer until the next line evens them.
            EXPECT_EQ(first.size(), second.size() + 1);  // in the order subscribed
            second.push_back(now);
        });
        if (c.act == Act::Set)
            choice.Set(c.value);
        else
            choice.Pick(*c.value);
        EXPECT_EQ(choice.Value(), c.to);
        // Picking the held Plum is heard once, as an empty value; setting Apple over Apple must
        // leave both lists empty.
        const std::vector<Held> heard = c.to == c.from ? std::vector<Held>{} : std::vector<Held>{c.to};
        EXPECT_EQ(first, heard);
        EXPECT_EQ(second, heard);
    }
}

TEST(ChoiceTest, AListenerThatSetsAgainLeavesEveryoneWithTheLatestValue)
{
    Choice<Fruit> choice(Fruit::Apple);
    // A rule that refuses Plum and falls back on Pear.
    choice.Subscribe([&](const Held& now) {
        if (now == Fruit::Plum)
            choice.Set(Fruit::Pear);
    });
    std::vector<Held> heard;
    choice.Subscribe([&](const Held& now) { heard.push_back(now); });
    // The first listener sets Pear while Plum is still being told, so how many values the second
    // hears is left open and just its last one is checked.
    choice.Set(Fruit::Plum);
    EXPECT_EQ(choice.Value(), Fruit::Pear);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), Fruit::Pear);
}

TEST(ChoiceTest, AFlagIsAChoiceOfOneValue)
{
    Flag flag;
    int heard = 0;
    flag.Subscribe([&](const auto&) { ++heard; });
    EXPECT_FALSE(flag.IsOn());
    flag.Pick(FlagOn::On);
    EXPECT_TRUE(flag.IsOn());
    // The flag is on already, so this is no change and heard stays 1.
    flag.SetOn(true);
    EXPECT_EQ(heard, 1);
    flag.Pick(FlagOn::On);
    EXPECT_FALSE(flag.IsOn());
    EXPECT_EQ(heard, 2);
    EXPECT_TRUE(Flag(true).IsOn());
}

}  // namespace
}  // namespace morvane
