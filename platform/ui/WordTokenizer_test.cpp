#include "platform/ui/WordTokenizer.h"

#include <gtest/gtest.h>

namespace {

using WordTokenizerDirection = ui::WordTokenizer::Direction;

TEST(WordTokenizerTest, EnclosingWordsInBothDirections) {
    struct Case {
        std::u16string text;
        std::size_t offset;
        WordTokenizerDirection direction;
        std::optional<base::Range> word;
    };
    const Case cases[] = {
        {u"hello world", 0, WordTokenizerDirection::Forward, base::Range{0, 5}},
        {u"hello world", 3, WordTokenizerDirection::Backward, base::Range{0, 5}},
        {u"hello world", 5, WordTokenizerDirection::Backward, base::Range{0, 5}},
        {u"hello world", 5, WordTokenizerDirection::Forward, std::nullopt},  // the space
        {u"hello world", 6, WordTokenizerDirection::Forward, base::Range{6, 5}},
        {u"hello world", 11, WordTokenizerDirection::Forward, std::nullopt},
        {u"hello world", 0, WordTokenizerDirection::Backward, std::nullopt},
        {u"hello world", 12, WordTokenizerDirection::Forward, std::nullopt},
        {u"a, b", 1, WordTokenizerDirection::Forward, std::nullopt},      // punctuation
        {u"\u4f60\u597d\u4e16\u754c", 1, WordTokenizerDirection::Forward, base::Range{0, 2}},  // 你好|世界
        {u"\u4f60\u597d\u4e16\u754c", 3, WordTokenizerDirection::Backward, base::Range{2, 2}},
        {u"", 0, WordTokenizerDirection::Forward, std::nullopt},
    };
    for (const auto& c : cases) {
        auto word = ui::WordTokenizer::rangeEnclosingPosition(c.text, c.offset, c.direction);
        ASSERT_EQ(word.has_value(), c.word.has_value()) << c.offset;
        if (word) {
            EXPECT_EQ(word->location, c.word->location) << c.offset;
            EXPECT_EQ(word->length, c.word->length) << c.offset;
        }
    }
}

} // namespace
