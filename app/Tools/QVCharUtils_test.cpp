#include "app/Tools/QVCharUtils.h"

#include <gtest/gtest.h>

#include "app/Tools/PinyinInitialTable.h"

namespace {

TEST(QVCharUtilsTest, GroupsDigitsByThree) {
    const std::pair<const char*, const char*> cases[] = {
        {"1234567", "1,234,567"}, {"-1234", "-1,234"}, {"999", "999"}, {"1000", "1,000"},
        {"0", "0"},               {"", ""},            {"123456", "123,456"}, {"-999", "-999"},
    };
    for (const auto& [digits, grouped] : cases) EXPECT_EQ(QVCharUtils::ChangeNumberFormat(digits), grouped) << digits;
}

TEST(QVCharUtilsTest, PinyinInitialsOfCommonCharacters) {
    const std::pair<const char*, char> cases[] = {
        {"一", 'y'}, {"中国", 'z'}, {"国", 'g'}, {"人", 'r'}, {"大", 'd'}, {"阿", 'a'},
        {"张三", 'z'}, {"王", 'w'}, {"李", 'l'}, {"北京", 'b'}, {"上海", 's'}, {"龥", 'y'},
    };
    for (const auto& [text, letter] : cases) EXPECT_EQ(QVCharUtils::pingyinOfFirstLetter(text), letter) << text;
}

TEST(QVCharUtilsTest, OtherCharactersGiveTheirLowByte) {
    EXPECT_EQ(QVCharUtils::pingyinOfFirstLetter("Abc"), 'A');
    EXPECT_EQ(QVCharUtils::pingyinOfFirstLetter("7"), '7');
    EXPECT_EQ(QVCharUtils::pingyinOfFirstLetter("\u3400"), 0x00);  // before the table
    EXPECT_EQ(QVCharUtils::pingyinOfFirstLetter("\u0141"), 0x41);
    EXPECT_EQ(QVCharUtils::pingyinOfFirstLetter(""), 0);
}

TEST(QVCharUtilsTest, TheTableHoldsOnlyPossibleInitials) {
    ASSERT_EQ(kPinyinTableSize, 20902u);
    EXPECT_EQ(kPinyinInitials[kPinyinTableSize], '\0');
    int perLetter[26] = {};
    for (std::size_t i = 0; i < kPinyinTableSize; ++i) {
        char letter = kPinyinInitials[i];
        ASSERT_TRUE(letter >= 'a' && letter <= 'z') << "at " << i;
        ++perLetter[letter - 'a'];
    }
    EXPECT_EQ(perLetter['i' - 'a'], 0);
    EXPECT_EQ(perLetter['u' - 'a'], 0);
    EXPECT_EQ(perLetter['v' - 'a'], 0);
    EXPECT_GT(perLetter['y' - 'a'], 1000);  // a common initial
}

} // namespace
