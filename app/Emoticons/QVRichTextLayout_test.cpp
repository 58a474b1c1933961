#include "app/Emoticons/QVRichTextLayout.h"

#include <gtest/gtest.h>

#include "app/Emoticons/QVRichTextParser.h"
#include "app/Emoticons/QVRichTextRunDelegate.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/View.h"

namespace {

std::shared_ptr<QVRichTextLayout> richLayoutOf(std::string_view text, double width) {
    return QVRichTextLayout::layoutWithText(QVRichTextParser().parse(text), {width, 9999});
}

TEST(QVRichTextLayoutTest, NothingToLayOut) {
    EXPECT_EQ(QVRichTextLayout::layoutWithText(nullptr, {100, 100}), nullptr);
    auto empty = QVRichTextLayout::layoutWithText(typeset::AttributedString::make(""), {100, 100});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->frame(), nullptr);
    EXPECT_EQ(empty->lineCount(), 0u);
    EXPECT_EQ(empty->heightForLineCount(0), 0);
    EXPECT_EQ(empty->lineIndexForStringIndex(0), kQVRichTextNotFound);
    EXPECT_EQ(empty->lineIndexForPoint({1, 1}), kQVRichTextNotFound);
}

TEST(QVRichTextLayoutTest, OneLineAnswersLineZeroEverywhere) {
    auto layout = richLayoutOf("hello", 300);
    ASSERT_EQ(layout->lineCount(), 1u);
    for (gfx::Point point : {gfx::Point{0, 0}, gfx::Point{5000, 9000}, gfx::Point{299, 1}})
        EXPECT_EQ(layout->lineIndexForPoint(point), 0u);
    EXPECT_EQ(layout->lineIndexForPoint({-1, 0}), kQVRichTextNotFound);
    for (std::size_t index = 0; index <= 5; ++index) EXPECT_EQ(layout->lineIndexForStringIndex(index), 0u);
    EXPECT_EQ(layout->lineIndexForStringIndex(6), kQVRichTextNotFound);
}

TEST(QVRichTextLayoutTest, LineQueriesOverSeveralLines) {
    auto layout = richLayoutOf("abcdefghij abcdefghij abcdefghij abcdefghij", 60);
    ASSERT_GT(layout->lineCount(), 2u);
    const auto& lines = layout->frame()->lines;
    EXPECT_EQ(layout->lineIndexForStringIndex(layout->text()->length()), kQVRichTextNotFound);
    EXPECT_EQ(layout->lineIndexForStringIndex(lines[1].range.location), 1u);
    // On the first line's bottom edge: its span holds the point, its rectangle does not.
    EXPECT_EQ(layout->lineIndexForPoint({1, lines[0].rect.maxY()}), kQVRichTextNotFound);
    EXPECT_EQ(layout->lineIndexForPoint({1, lines[1].rect.midY()}), 1u);
    EXPECT_EQ(layout->lineIndexForPoint({lines[1].rect.maxX() + 1, lines[1].rect.midY()}), kQVRichTextNotFound);
    const double bottom = lines.back().rect.maxY();
    EXPECT_EQ(layout->heightForLineCount(0), bottom);
    EXPECT_EQ(layout->heightForLineCount(99), bottom);
    EXPECT_EQ(layout->heightForLineCount(1), lines[0].rect.maxY());
    EXPECT_EQ(layout->size().height, bottom);
}

TEST(QVRichTextLayoutTest, AnEmoticonAddsTwoPointsAndSitsOnTheAscender) {
    const std::string code = EmoticonTables::readTable(EmoticonTables::kNormalTable)->at(0).code;
    auto layout = QVRichTextLayout::layoutWithText(QVRichTextParser::parserForFeed()->parse(code), {300, 9999});
    ASSERT_EQ(layout->lineCount(), 1u);
    EXPECT_DOUBLE_EQ(layout->size().height, layout->frame()->lines[0].rect.maxY() + 2);
    ASSERT_EQ(layout->frame()->attachedRuns.size(), 1u);
    const auto& run = *layout->frame()->attachedRuns[0];
    ASSERT_TRUE(run.delegate);
    EXPECT_DOUBLE_EQ(run.rect.height(), run.delegate->ascent() + run.delegate->descent());
    EXPECT_LT(run.rect.height(), run.delegate->ascent());
    EXPECT_NEAR(run.rect.width(), 22.1, 1e-6);
}

TEST(QVRichTextLayoutTest, ChangesMarkTheLayoutForAnotherPass) {
    auto layout = richLayoutOf("hello", 300);
    EXPECT_TRUE(layout->needLayout());  // set by the setters; layout() leaves it
    layout->layoutIfNeeded();
    EXPECT_FALSE(layout->needLayout());
    layout->setSizeToFit({300, 9999});
    EXPECT_FALSE(layout->needLayout());
    layout->setSizeToFit({20, 9999});
    EXPECT_TRUE(layout->needLayout());
    layout->layoutIfNeeded();
    EXPECT_GT(layout->lineCount(), 1u);
}

TEST(QVRichTextLayoutTest, DelegatesForViewsAndImagesTakeTheirSizes) {
    auto view = ui::View::create({0, 0, 20, 14});
    auto delegate = QVRichTextRunDelegate::delegateWithView(view);
    EXPECT_EQ(delegate->width(), 20);
    EXPECT_EQ(delegate->ascent(), 14);
    EXPECT_EQ(delegate->descent(), 0);
    auto text = delegate->attrString();
    ASSERT_EQ(text->length(), 1u);
    delegate->setAscent(30);
    auto layout = QVRichTextLayout::layoutWithText(text, {300, 9999});
    ASSERT_EQ(layout->frame()->attachedRuns.size(), 1u);
    EXPECT_EQ(layout->frame()->attachedRuns[0]->delegate, delegate);
    EXPECT_DOUBLE_EQ(layout->frame()->attachedRuns[0]->rect.height(), 30);
}

} // namespace
