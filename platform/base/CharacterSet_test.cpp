#include "platform/base/CharacterSet.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(CharacterSet, RunsMergeWhenTheyOverlapOrTouch) {
    struct Case {
        std::vector<ScalarRange> added;
        std::vector<ScalarRange> expected;
    };
    const Case cases[] = {
        {{{10, 20}, {30, 40}}, {{10, 20}, {30, 40}}},
        {{{30, 40}, {10, 20}}, {{10, 20}, {30, 40}}},
        {{{10, 20}, {21, 25}}, {{10, 25}}},
        {{{10, 20}, {30, 40}, {15, 35}}, {{10, 40}}},
        {{{10, 20}, {30, 40}, {50, 60}, {19, 51}}, {{10, 60}}},
        {{{10, 20}, {12, 14}}, {{10, 20}}},
        {{{20, 10}}, {}},
        {{{0x10FFF0, 0x7FFFFFFF}}, {{0x10FFF0, 0x10FFFF}}},
    };
    for (const auto& c : cases) {
        auto set = CharacterSet::make(c.added);
        EXPECT_EQ(set->ranges(), c.expected) << set->description();
    }
}

TEST(CharacterSet, MembershipAndCount) {
    auto set = CharacterSet::make({{'a', 'c'}, {0x1F600, 0x1F601}});
    EXPECT_TRUE(set->longCharacterIsMember('a'));
    EXPECT_TRUE(set->longCharacterIsMember('c'));
    EXPECT_FALSE(set->longCharacterIsMember('d'));
    EXPECT_TRUE(set->longCharacterIsMember(0x1F601));
    EXPECT_FALSE(set->longCharacterIsMember(0x1F602));
    EXPECT_EQ(set->count(), 5u);
    EXPECT_TRUE(set->intersectsText("xyz\xF0\x9F\x98\x80"));
    EXPECT_FALSE(set->intersectsText("xyz"));
    EXPECT_FALSE(set->intersectsText(""));
}

TEST(CharacterSet, FromTextTakesEveryScalarOnceAndRepairsBadBytes) {
    auto set = CharacterSet::withCharactersInString("abba\xE4\xB8\xAD\xFF");
    EXPECT_EQ(set->count(), 4u);
    EXPECT_TRUE(set->longCharacterIsMember(0x4E2D));
    EXPECT_TRUE(set->longCharacterIsMember(0xFFFD));
}

TEST(CharacterSet, MutableCopyGrowsWithoutChangingTheOriginal) {
    auto original = CharacterSet::withCharactersInString("ab");
    auto grown = original->mutableCopy();
    grown->addCharactersInString("c");
    grown->addCharactersInRange({'x', 'z'});
    grown->formUnionWithCharacterSet(*CharacterSet::withCharactersInString("d"));
    EXPECT_EQ(grown->ranges(), (std::vector<ScalarRange>{{'a', 'd'}, {'x', 'z'}}));
    EXPECT_EQ(original->count(), 2u);
    EXPECT_FALSE(original->isEqual(*grown));
    EXPECT_TRUE(grown->copy()->isEqual(*CharacterSet::withCharactersInString("abcdxyz")));
}

} // namespace
} // namespace base
