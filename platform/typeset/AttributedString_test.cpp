#include "platform/typeset/AttributedString.h"

#include <gtest/gtest.h>

#include "platform/typeset/Font.h"

namespace typeset {
namespace {

const gfx::Color kRed = gfx::Color::redColor();
const gfx::Color kBlue = gfx::Color::blueColor();

TEST(AttributedStringTest, ColouringARangeSplitsAndMergesRuns) {
    auto font = Font::systemFont(14);
    AttributedString text("今天 09:30", {font, std::nullopt});
    EXPECT_EQ(text.length(), 8u);

    ASSERT_TRUE(text.setForegroundColor({0, 2}, kRed));
    ASSERT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(text.runs()[0], (AttributeRun{{0, 2}, {font, kRed}}));
    EXPECT_EQ(text.runs()[1], (AttributeRun{{2, 6}, {font, std::nullopt}}));

    base::Range effective;
    auto at = text.attributesAt(5, &effective);
    ASSERT_TRUE(at);
    EXPECT_FALSE(at->foregroundColor);
    EXPECT_EQ(effective, (base::Range{2, 6}));
    EXPECT_FALSE(text.attributesAt(8));

    // Colouring the rest alike leaves one run again.
    ASSERT_TRUE(text.setForegroundColor({2, 6}, kRed));
    ASSERT_EQ(text.runs().size(), 1u);
    EXPECT_EQ(text.runs()[0].range, (base::Range{0, 8}));
}

TEST(AttributedStringTest, RangesCountUtf16UnitsAndOutOfRangeChangesNothing) {
    AttributedString text("a\U0001F600b");  // the emoji takes two UTF-16 units
    EXPECT_EQ(text.length(), 4u);
    ASSERT_TRUE(text.setForegroundColor({3, 1}, kBlue));
    EXPECT_EQ(text.byteRangeOf(text.runs()[1].range), (base::Range{5, 1}));

    AttributedString before = text;
    EXPECT_FALSE(text.setForegroundColor({3, 2}, kRed));
    EXPECT_FALSE(text.setFont({5, 0}, nullptr));
    EXPECT_TRUE(text.isEqual(before));
}

TEST(AttributedStringTest, AppendKeepsEachPartsAttributes) {
    AttributedString text("明天", {nullptr, kRed});
    text.append(" 10:00");
    text.append("!", {nullptr, kRed});
    EXPECT_EQ(text.string(), "明天 10:00!");
    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(text.runs()[1].range, (base::Range{2, 6}));
    EXPECT_FALSE(text.runs()[1].attributes.foregroundColor);

    auto copy = std::dynamic_pointer_cast<AttributedString>(text.copy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isEqual(text));
    copy->setForegroundColor({0, 1}, kBlue);
    EXPECT_FALSE(copy->isEqual(text));
}

TEST(AttributedStringTest, InvalidUtf8BecomesReplacementCharacters) {
    AttributedString text(std::string_view("a\xffz", 3));
    EXPECT_EQ(text.string(), "a\uFFFDz");
    EXPECT_EQ(text.length(), 3u);
    EXPECT_TRUE(AttributedString("").runs().empty());
}

} // namespace
} // namespace typeset
