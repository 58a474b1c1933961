#include "app/Tools/Text/QVTextInput.h"

#include <gtest/gtest.h>

#include "app/Tools/Text/QVTextParser.h"

namespace {

QVTextPositionPtr inputTestPos(std::int64_t offset, QVTextAffinity affinity = QVTextAffinityForward) {
    return QVTextPosition::positionWithOffset(offset, affinity);
}

bool inputTestEndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(QVTextPositionTest, CompareOrdersBackwardBeforeForwardAtOneOffset) {
    struct Case {
        QVTextPositionPtr a, b;
        int expected;
    } cases[] = {
        {inputTestPos(3), inputTestPos(3, QVTextAffinityBackward), 1},
        {inputTestPos(3, QVTextAffinityBackward), inputTestPos(3), -1},
        {inputTestPos(3), inputTestPos(3), 0},
        {inputTestPos(3, QVTextAffinityBackward), inputTestPos(3, QVTextAffinityBackward), 0},
        {inputTestPos(2), inputTestPos(3, QVTextAffinityBackward), -1},
        {inputTestPos(4, QVTextAffinityBackward), inputTestPos(3), 1},
        {inputTestPos(3), nullptr, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a->compare(c.b), c.expected) << c.a->description();
}

TEST(QVTextPositionTest, EqualityHashAndDescription) {
    auto forward = inputTestPos(3), backward = inputTestPos(3, QVTextAffinityBackward);
    EXPECT_FALSE(forward->isEqual(*backward));
    EXPECT_EQ(forward->hash(), 7u);
    EXPECT_EQ(backward->hash(), 6u);
    EXPECT_TRUE(inputTestEndsWith(inputTestPos(5)->description(), "(5F)"));
    EXPECT_TRUE(inputTestEndsWith(backward->description(), "(3B)"));
    auto copy = std::static_pointer_cast<QVTextPosition>(forward->copy());
    EXPECT_TRUE(copy->isEqual(*forward));
    EXPECT_NE(copy.get(), forward.get());
}

TEST(QVTextRangeTest, OrdersItsEndsAndRefusesMissingOnes) {
    auto range = QVTextRange::rangeWithStart(inputTestPos(8), inputTestPos(2));
    ASSERT_TRUE(range);
    EXPECT_EQ(range->start()->offset(), 2);
    EXPECT_EQ(range->end()->offset(), 8);
    EXPECT_EQ(range->asRange(), (base::Range{2, 6}));
    EXPECT_TRUE(inputTestEndsWith(range->description(), "(2, 6)F"));
    EXPECT_FALSE(QVTextRange::rangeWithStart(nullptr, inputTestPos(2)));
    EXPECT_FALSE(QVTextRange::rangeWithStart(inputTestPos(2), nullptr));

    auto empty = QVTextRange::rangeWithRange({4, 0});
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_TRUE(empty->isEqual(*QVTextRange::rangeWithStart(inputTestPos(4), inputTestPos(4))));
    EXPECT_TRUE(QVTextRange::defaultRange()->isEqual(*QVTextRange::rangeWithRange({0, 0})));
    // Emptiness ignores affinity.
    EXPECT_TRUE(QVTextRange::rangeWithStart(inputTestPos(4, QVTextAffinityBackward), inputTestPos(4))->isEmpty());

    auto copy = std::static_pointer_cast<QVTextRange>(range->copy());
    EXPECT_TRUE(copy->isEqual(*range));
    EXPECT_EQ(copy->hash(), range->hash());
    EXPECT_NE(range->hash(), QVTextRange::rangeWithRange({2, 6}, QVTextAffinityBackward)->hash());
}

TEST(QVTextSelectionRectTest, CopiesEveryField) {
    QVTextSelectionRect rect;
    rect.rect = {1, 2, 3, 4};
    rect.writingDirection = 1;
    rect.containsStart = true;
    rect.isVertical = true;
    auto copy = std::static_pointer_cast<QVTextSelectionRect>(rect.copy());
    EXPECT_EQ(copy->rect, rect.rect);
    EXPECT_EQ(copy->writingDirection, 1);
    EXPECT_TRUE(copy->containsStart);
    EXPECT_FALSE(copy->containsEnd);
    EXPECT_TRUE(copy->isVertical);
}

TEST(QVTextRectNullTest, UnionSkipsTheNullRectangle) {
    EXPECT_TRUE(QVTextRectIsNull(QVTextRectNull));
    EXPECT_FALSE(QVTextRectIsNull(gfx::Rect{}));
    EXPECT_EQ(QVTextRectUnion(QVTextRectNull, gfx::Rect(1, 2, 3, 4)), gfx::Rect(1, 2, 3, 4));
    EXPECT_EQ(QVTextRectUnion(gfx::Rect(0, 0, 1, 1), gfx::Rect(2, 2, 1, 1)), gfx::Rect(0, 0, 3, 3));
}

TEST(QVTextParserTest, SelectionFollowsAReplacement) {
    struct Case {
        base::Range replaced;
        std::size_t newLength;
        base::Range selection;
        base::Range expected;
    } cases[] = {
        {{5, 4}, 1, {12, 0}, {9, 0}},  // after the replacement: moved
        {{5, 4}, 1, {5, 0}, {5, 0}},   // caret at its start: unchanged
        {{5, 4}, 1, {9, 0}, {6, 0}},   // caret at its end: moved
        {{5, 4}, 1, {5, 4}, {5, 1}},   // the replaced text selected: the new text selected
        {{5, 4}, 1, {3, 4}, {6, 0}},   // overlapping: caret after the new text
        {{5, 4}, 4, {6, 2}, {6, 2}},   // same length: never moves
        {{5, 2}, 1, {5, 6}, {5, 5}},   // same start, shorter: length follows
        {{9, 2}, 5, {5, 6}, {5, 9}},   // same end, shorter: length follows
        {{20, 3}, 1, {5, 6}, {5, 6}},  // after the selection: unchanged
    };
    for (const auto& c : cases) {
        base::Range got = QVTextParserSelectionAfterReplacement(c.replaced, c.newLength, c.selection);
        EXPECT_EQ(got, c.expected) << c.replaced.location << "," << c.replaced.length << " sel " << c.selection.location
                                   << "," << c.selection.length;
    }
}

} // namespace
