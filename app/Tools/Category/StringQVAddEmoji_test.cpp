#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "app/Tools/Category/CharacterSetQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/CharacterSet.h"
#include "platform/base/String.h"
#include "platform/base/Utf8.h"

namespace {

std::size_t scalarCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) base::utf8::decode(text, at);
    return count;
}

std::size_t utf16Length(std::string_view text) { return base::String::make(text)->length(); }

TEST(StringQVAddEmoji, GroupsHaveTheirSizesAndHeads) {
    struct Case {
        std::string_view group;
        std::size_t items;
        std::size_t scalars;
        std::size_t utf16Units;
        std::string_view head;
    };
    const Case cases[] = {
        {"people", 189, 193, 375, "😄😃😀😊☺️"},
        {"nature", 116, 124, 232, "🐶🐺🐱"},
        {"object", 230, 242, 459, "🎍💝🎎"},
        {"places", 101, 111, 213, "🏠🏡🏫"},
        {"symbols", 208, 254, 372, "1️⃣2️⃣3️⃣"},
    };
    for (const auto& c : cases) {
        auto text = allEmojiByGroup(c.group);
        ASSERT_TRUE(text.has_value()) << c.group;
        const auto* items = allEmojiArrayByGroup(c.group);
        ASSERT_NE(items, nullptr);
        EXPECT_EQ(items->size(), c.items) << c.group;
        EXPECT_EQ(scalarCount(*text), c.scalars) << c.group;
        EXPECT_EQ(utf16Length(*text), c.utf16Units) << c.group;
        EXPECT_TRUE(text->starts_with(c.head)) << c.group;
        EXPECT_EQ(std::accumulate(items->begin(), items->end(), std::string()), *text) << c.group;
    }
}

TEST(StringQVAddEmoji, KeycapsLeadSymbolsAndFlagsEndPlaces) {
    const auto& symbols = *allEmojiArrayByGroup("symbols");
    const char* digits = "1234567890";
    for (int i = 0; i < 10; ++i) EXPECT_EQ(symbols[i], std::string(1, digits[i]) + "\xEF\xB8\x8F\xE2\x83\xA3");
    const auto& places = *allEmojiArrayByGroup("places");
    const std::vector<std::string> flags = {"🇯🇵", "🇰🇷", "🇩🇪", "🇨🇳", "🇺🇸", "🇫🇷", "🇪🇸", "🇮🇹", "🇷🇺", "🇬🇧"};
    EXPECT_EQ(std::vector<std::string>(places.end() - 10, places.end()), flags);
}

TEST(StringQVAddEmoji, AllEmojiJoinsTheGroupsInOrder) {
    std::string joined;
    std::size_t itemCount = 0;
    for (std::string_view group : {"people", "nature", "object", "places", "symbols"}) {
        joined += *allEmojiByGroup(group);
        itemCount += allEmojiArrayByGroup(group)->size();
    }
    EXPECT_EQ(allEmoji(), joined);
    EXPECT_EQ(allEmojiArray().size(), itemCount);
    EXPECT_EQ(allEmojiArray().front(), "😄");
    EXPECT_EQ(allEmojiArray().back(), *allEmojiArrayByGroup("symbols")->rbegin());
}

TEST(StringQVAddEmoji, UnknownGroupsGiveNothing) {
    for (std::string_view group : {"", "People", "flags", "symbol"}) {
        EXPECT_FALSE(allEmojiByGroup(group).has_value()) << group;
        EXPECT_EQ(allEmojiArrayByGroup(group), nullptr) << group;
    }
}

TEST(StringQVAddEmoji, EveryItemIsAnEmojiAndNothingElseIsInTheSet) {
    for (const auto& item : allEmojiArray()) EXPECT_TRUE(containsEmoji(item)) << item;
    const auto& set = *emojiCharacterSet();
    for (char32_t digit = '0'; digit <= '9'; ++digit) EXPECT_FALSE(set.longCharacterIsMember(digit));
    EXPECT_FALSE(set.longCharacterIsMember(0xFE0F));
    EXPECT_FALSE(set.longCharacterIsMember(0x20E3));
    EXPECT_TRUE(set.longCharacterIsMember(0x1F600));
    EXPECT_TRUE(set.longCharacterIsMember(0x00A9));
    // 824 emoji that stand alone and the 15 regional-indicator letters the flags use.
    EXPECT_EQ(set.count(), 839u);
}

TEST(StringQVAddEmoji, ContainsEmojiFindsKeycapsButNotBareDigits) {
    struct Case {
        std::string_view text;
        bool emoji;
    };
    const Case cases[] = {
        {"nick2016", false},
        {"\xE5\xB0\x8F\xE6\x98\x8E 007", false},   // 小明 007
        {"1\xEF\xB8\x8F\xE2\x83\xA3", true},       // 1️⃣
        {"a1\xE2\x83\xA3", true},                  // old keycap form without U+FE0F
        {"#\xEF\xB8\x8F\xE2\x83\xA3", true},       // #️⃣
        {"a\xE2\x83\xA3", false},                  // keycap mark on a letter
        {"\xE2\x83\xA3", false},
        {"x\xEF\xB8\x8F", false},                  // lone presentation selector
        {"hi \xF0\x9F\x98\x80", true},             // 😀
        {"\xE2\x98\xBA", true},                    // ☺ without U+FE0F
        {"\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3", true}, // 🇨🇳
        {"\xE4\xB8\xAD\xE6\x96\x87", false},
        {"", false},
        {"bad\xFF", false},
    };
    for (const auto& c : cases) EXPECT_EQ(containsEmoji(c.text), c.emoji) << c.text;
}

TEST(StringQVAddEmoji, TheMutableSetIsOneSharedCopy) {
    const auto& first = mutableEmojiCharacterSet();
    EXPECT_EQ(first.get(), mutableEmojiCharacterSet().get());
    EXPECT_TRUE(first->isEqual(*emojiCharacterSet()));
    EXPECT_NE(static_cast<const void*>(first.get()), static_cast<const void*>(emojiCharacterSet().get()));
}

TEST(StringQVAddEmoji, TablesBuildOnceWhicheverThreadComesFirst) {
    std::vector<std::thread> threads;
    std::vector<const std::vector<std::string>*> seen(4);
    for (std::size_t t = 0; t < seen.size(); ++t) {
        threads.emplace_back([&seen, t] {
            seen[t] = &allEmojiArray();
            EXPECT_TRUE(containsEmoji("\xF0\x9F\x98\x80"));
        });
    }
    for (auto& thread : threads) thread.join();
    for (const auto* list : seen) EXPECT_EQ(list, seen[0]);
}

} // namespace
