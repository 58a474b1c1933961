#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextInput.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextLine.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TypesetFrame.h"

namespace {

std::shared_ptr<typeset::AttributedString> queriesTestText(std::string_view text) {
    auto string = typeset::AttributedString::make(text);
    QVTextSetFont(*string, typeset::Font::systemFont(16), QVTextRangeOfAll(*string));
    return string;
}

std::shared_ptr<const QVTextLayout> queriesTestLayout(std::string_view text, double width = 300,
                                                      std::uint64_t rows = 0, gfx::EdgeInsets insets = {}) {
    auto container = QVTextContainer::containerWithSize({width, 1000}, insets);
    container->setMaximumNumberOfRows(rows);
    return QVTextLayout::layoutWithContainer(container, queriesTestText(text));
}

std::shared_ptr<const QVTextLayout> queriesTestLayout(const std::shared_ptr<typeset::AttributedString>& text,
                                                      double width = 300) {
    return QVTextLayout::layoutWithContainer(QVTextContainer::containerWithSize({width, 1000}), text);
}

QVTextPositionPtr queriesTestPos(std::int64_t offset, QVTextAffinity affinity = QVTextAffinityForward) {
    return QVTextPosition::positionWithOffset(offset, affinity);
}

// The caret point of an offset on its line, at the line's vertical middle.
gfx::Point queriesTestPointAt(const QVTextLayout& layout, std::size_t offset, double dx = 0) {
    auto position = queriesTestPos(static_cast<std::int64_t>(offset));
    std::size_t line = layout.lineIndexForPosition(position.get());
    EXPECT_NE(line, base::kNotFound);
    double x = layout.offsetForTextPosition(offset, line);
    return {x + dx, layout.lines()[line]->bounds().midY()};
}

TEST(QVTextLayoutQueriesTest, RowLookupsOnAnEmptyLayoutFindNothing) {
    auto layout = queriesTestLayout("");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->rowIndexForEdge(0), base::kNotFound);
    EXPECT_EQ(layout->closestRowIndexForEdge(0), base::kNotFound);
    EXPECT_EQ(layout->lineIndexForRow(0), base::kNotFound);
    EXPECT_EQ(layout->lineIndexForPoint({1, 1}), base::kNotFound);
    EXPECT_FALSE(layout->closestPositionToPoint({1, 1}));
    EXPECT_EQ(layout->lineIndexForPosition(nullptr), base::kNotFound);
}

TEST(QVTextLayoutQueriesTest, RowsAndLinesByEdgeAndIndex) {
    auto layout = queriesTestLayout("one\ntwo\nthree");
    ASSERT_EQ(layout->rowCount(), 3u);
    const auto& edges = layout->lineRowsEdge();
    EXPECT_EQ(layout->rowIndexForEdge((edges[1].head + edges[1].foot) / 2), 1u);
    std::size_t onBoundary = layout->rowIndexForEdge(edges[0].foot);
    EXPECT_TRUE(onBoundary == 0 || onBoundary == 1);
    EXPECT_EQ(layout->closestRowIndexForEdge(-50), 0u);
    EXPECT_EQ(layout->closestRowIndexForEdge(5000), 2u);
    EXPECT_EQ(layout->rowIndexForEdge(5000), base::kNotFound);
    EXPECT_EQ(layout->lineCountForRow(2), 1u);
    EXPECT_EQ(layout->lineCountForRow(3), base::kNotFound);
    EXPECT_EQ(layout->rowIndexForLine(2), 2u);
    EXPECT_EQ(layout->rowIndexForLine(3), base::kNotFound);
}

TEST(QVTextLayoutQueriesTest, PositionAtALineEndBelongsToTheLineItsAffinityNames) {
    auto layout = queriesTestLayout("one\ntwo");
    std::size_t end = layout->lines()[0]->range().end();  // after the line feed
    EXPECT_EQ(layout->lineIndexForPosition(queriesTestPos(end, QVTextAffinityBackward).get()), 0u);
    EXPECT_EQ(layout->lineIndexForPosition(queriesTestPos(end).get()), 1u);
    EXPECT_EQ(layout->offsetForTextPosition(99, 0), QVTextNoOffset);
    EXPECT_EQ(layout->offsetForTextPosition(0, 9), QVTextNoOffset);
    EXPECT_EQ(layout->linePositionForPosition(queriesTestPos(0).get()).y, layout->lines()[0]->position().y);
}

TEST(QVTextLayoutQueriesTest, ClosestPositionToPointEdgeCases) {
    auto layout = queriesTestLayout("abc\r\ndef\nghi\n");
    ASSERT_GE(layout->lines().size(), 3u);
    const auto& lines = layout->lines();
    struct Case {
        const char* name;
        gfx::Point point;
        std::int64_t offset;
        QVTextAffinity affinity;
    } cases[] = {
        {"above the first line", {10, lines[0]->top() - 20}, 0, QVTextAffinityForward},
        {"right of the first line's text, before CR LF", {250, lines[0]->bounds().midY()}, 3, QVTextAffinityForward},
        {"right of the second line's text, before LF", {250, lines[1]->bounds().midY()}, 8, QVTextAffinityForward},
        {"start of a line", {-5, lines[1]->bounds().midY()}, 5, QVTextAffinityForward},
    };
    for (const auto& c : cases) {
        auto p = layout->closestPositionToPoint(c.point);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->offset(), c.offset) << c.name;
        EXPECT_EQ(p->affinity(), c.affinity) << c.name;
    }
}

TEST(QVTextLayoutQueriesTest, ThePointPastAWrappedLineGivesItsEndWithBackwardAffinity) {
    auto layout = queriesTestLayout("aaaa bbbb cccc dddd eeee ffff", 90);
    ASSERT_GE(layout->lines().size(), 2u);
    const auto& first = *layout->lines()[0];
    auto p = layout->closestPositionToPoint({89, first.bounds().midY()});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->offset(), static_cast<std::int64_t>(first.range().end()));
    EXPECT_EQ(p->affinity(), QVTextAffinityBackward);
    EXPECT_EQ(layout->lineIndexForPosition(p.get()), 0u);
    // The same offset at the start of the next line is forward.
    auto q = layout->closestPositionToPoint({-3, layout->lines()[1]->bounds().midY()});
    EXPECT_EQ(q->offset(), p->offset());
    EXPECT_EQ(q->affinity(), QVTextAffinityForward);
}

TEST(QVTextLayoutQueriesTest, PointBelowTheLastLineGivesItsEndBeforeTheBreak) {
    auto layout = queriesTestLayout("abc\ndef");
    auto p = layout->closestPositionToPoint({300, 900});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->offset(), 7);
    EXPECT_EQ(p->affinity(), QVTextAffinityBackward);
}

TEST(QVTextLayoutQueriesTest, BoundRangesEmojiAndCombiningMarksAreUnits) {
    auto text = queriesTestText("say @someone ok e\xCC\x81 x \xF0\x9F\x98\x80 y");
    QVTextSetTextBinding(*text, QVTextBinding::bindingWithDeleteConfirm(false), {4, 8});  // "@someone"
    auto layout = queriesTestLayout(text);
    ASSERT_TRUE(layout);
    struct Case {
        const char* name;
        std::size_t inside;
        std::size_t left, right;
    } cases[] = {
        {"bound range", 6, 4, 12},
        {"letter with a combining mark", 17, 16, 18},
        {"two-unit emoji", 22, 21, 23},
    };
    for (const auto& c : cases) {
        // A point a little into the unit from each side lands on that side's edge.
        gfx::Point leftSide = queriesTestPointAt(*layout, c.left, 0.6);
        gfx::Point rightSide = queriesTestPointAt(*layout, c.right, -0.6);
        auto a = layout->closestPositionToPoint(leftSide);
        auto b = layout->closestPositionToPoint(rightSide);
        ASSERT_TRUE(a && b) << c.name;
        EXPECT_EQ(a->offset(), static_cast<std::int64_t>(c.left)) << c.name;
        EXPECT_EQ(b->offset(), static_cast<std::int64_t>(c.right)) << c.name;
        auto extended = layout->textRangeByExtendingPosition(queriesTestPos(static_cast<std::int64_t>(c.inside)));
        ASSERT_TRUE(extended) << c.name;
        EXPECT_EQ(extended->asRange(), (base::Range{c.left, c.right - c.left})) << c.name;
    }
    // At a bound range's start the extension is empty.
    EXPECT_TRUE(layout->textRangeByExtendingPosition(queriesTestPos(4))->isEmpty());
}

TEST(QVTextLayoutQueriesTest, PointsPastTheVisibleEndGiveTheVisibleEnd) {
    auto layout = queriesTestLayout("first\nsecond\nthird", 300, 2);
    ASSERT_EQ(layout->rowCount(), 2u);
    std::size_t visibleEnd = layout->visibleRange().end();
    auto p = layout->closestPositionToPoint({300, 900});
    ASSERT_TRUE(p);
    EXPECT_LE(p->offset(), static_cast<std::int64_t>(visibleEnd));
    EXPECT_EQ(p->affinity(), QVTextAffinityBackward);
    auto beyond = layout->textRangeByExtendingPosition(queriesTestPos(static_cast<std::int64_t>(visibleEnd) + 2));
    EXPECT_FALSE(beyond);
}

TEST(QVTextLayoutQueriesTest, SelectionRectangleCountsAndHalfwayMeeting) {
    auto layout = queriesTestLayout("aaaa\nbbbb\ncccc\ndddd", 200, 0, {2, 5, 2, 7});
    ASSERT_EQ(layout->rowCount(), 4u);
    struct Case {
        base::Range range;
        std::size_t count;
    } cases[] = {{{1, 2}, 3}, {{1, 6}, 4}, {{1, 12}, 5}};
    for (const auto& c : cases) {
        auto range = QVTextRange::rangeWithRange(c.range);
        auto rects = layout->selectionRectsForRange(range);
        ASSERT_EQ(rects.size(), c.count) << c.range.length;
        EXPECT_TRUE(rects[0]->containsStart);
        EXPECT_TRUE(rects[1]->containsEnd);
        for (const auto& r : layout->selectionRectsWithoutStartAndEndForRange(range)) {
            EXPECT_FALSE(r->containsStart || r->containsEnd);
        }
        EXPECT_EQ(layout->selectionRectsWithOnlyStartAndEndForRange(range).size(), 2u);
        if (c.count >= 4) {
            // The head reaches the container's width less the right inset.
            EXPECT_DOUBLE_EQ(rects[2]->rect.maxX(), 200 - 7);
            EXPECT_DOUBLE_EQ(rects[3]->rect.minX(), 5);
        }
        if (c.count == 4) {
            EXPECT_DOUBLE_EQ(rects[2]->rect.maxY(), rects[3]->rect.minY());
        }
        if (c.count == 5) {
            EXPECT_DOUBLE_EQ(rects[4]->rect.minY(), rects[2]->rect.maxY());
            EXPECT_DOUBLE_EQ(rects[4]->rect.maxY(), rects[3]->rect.minY());
        }
    }
}

TEST(QVTextLayoutQueriesTest, CaretsAndFirstRectangles) {
    auto layout = queriesTestLayout("aaaa\nbbbb");
    const auto& line0 = *layout->lines()[0];
    gfx::Rect caret = layout->caretRectForPosition(queriesTestPos(2).get());
    EXPECT_EQ(caret.width(), 0);
    EXPECT_DOUBLE_EQ(caret.minY(), line0.top());
    EXPECT_DOUBLE_EQ(caret.height(), line0.height());
    EXPECT_TRUE(QVTextRectIsNull(layout->caretRectForPosition(queriesTestPos(99).get())));
    // A range over two rows: the first rectangle covers the start row from the caret to its end.
    gfx::Rect first = layout->firstRectForRange(QVTextRange::rangeWithRange({2, 5}));
    EXPECT_DOUBLE_EQ(first.minX(), caret.minX());
    EXPECT_DOUBLE_EQ(first.maxX(), line0.right());
    EXPECT_DOUBLE_EQ(first.height(), line0.height());
    // A range starting at the visible start with backward affinity counts as forward.
    auto backwardStart = QVTextRange::rangeWithStart(queriesTestPos(0, QVTextAffinityBackward), queriesTestPos(2));
    auto corrected = layout->correctedRangeWithEdge(backwardStart);
    EXPECT_EQ(corrected->start()->affinity(), QVTextAffinityForward);
    EXPECT_EQ(layout->selectionRectsForRange(backwardStart).size(), 3u);
}

TEST(QVTextLayoutQueriesTest, ExtendingByStepsAndDirections) {
    auto layout = queriesTestLayout("abcd\nefgh\nijkl");
    struct Case {
        const char* name;
        std::int64_t offset;
        std::int64_t direction;
        std::int64_t steps;
        base::Range expected;
    } cases[] = {
        {"right by one letter", 6, QVTextLayoutDirectionRight, 1, {6, 1}},
        {"left by one letter", 6, QVTextLayoutDirectionLeft, 1, {5, 1}},
        {"negative steps invert", 6, QVTextLayoutDirectionRight, -1, {5, 1}},
        {"up from the first row", 2, QVTextLayoutDirectionUp, 1, {0, 2}},
        {"down from the last row", 12, QVTextLayoutDirectionDown, 1, {12, 2}},
        {"down one row", 1, QVTextLayoutDirectionDown, 1, {1, 5}},
    };
    for (const auto& c : cases) {
        auto range = layout->textRangeByExtendingPosition(queriesTestPos(c.offset), c.direction, c.steps);
        ASSERT_TRUE(range) << c.name;
        EXPECT_EQ(range->asRange(), c.expected) << c.name;
    }
    EXPECT_FALSE(layout->textRangeByExtendingPosition(nullptr, QVTextLayoutDirectionRight, 1));
}

TEST(QVTextLayoutQueriesTest, ADraggedEndNeverCrossesTheOtherEnd) {
    auto layout = queriesTestLayout("abcdefgh ijklmnop");
    auto start = queriesTestPos(4), end = queriesTestPos(10);
    // Drag the end far to the left of the start, on the same row and above it.
    for (gfx::Point to : {queriesTestPointAt(*layout, 0, -3), gfx::Point{0, -100}}) {
        auto moved = layout->positionForPoint(to, end, start);
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->compare(start), 1);
        EXPECT_EQ(moved->offset(), 5);
    }
    auto toward = layout->positionForPoint(queriesTestPointAt(*layout, 12), end, start);
    EXPECT_EQ(toward->offset(), 12);
}

TEST(QVTextLayoutQueriesTest, TextRangeAtAPointIsTheCharacterUnderIt) {
    auto layout = queriesTestLayout("abcd");
    gfx::Point insideC = queriesTestPointAt(*layout, 2, 1);
    auto range = layout->textRangeAtPoint(insideC);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->asRange(), (base::Range{2, 1}));
    EXPECT_FALSE(layout->textRangeAtPoint({5, 900}));
    gfx::Rect united = layout->rectForRange(QVTextRange::rangeWithRange({1, 2}));
    EXPECT_FALSE(QVTextRectIsNull(united));
    EXPECT_GT(united.width(), 0);
}

} // namespace

namespace {

// Every query over a grid of points and ranges, in both forms: answers stay
// within the visible text and selections have their carets.
TEST(QVTextLayoutQueriesTest, AnswersStayInsideTheVisibleTextInBothForms) {
    auto text = queriesTestText("Tap @name here\r\nemoji \xF0\x9F\x98\x80\xEF\xB8\x8F and e\xCC\x81\n\n中文一行文字很长很长很长很长很长很长\n");
    QVTextSetTextBinding(*text, QVTextBinding::bindingWithDeleteConfirm(true), {4, 5});
    for (bool vertical : {false, true}) {
        auto container = QVTextContainer::containerWithSize({160, 160}, {3, 4, 5, 6});
        container->setVerticalForm(vertical);
        container->setMaximumNumberOfRows(5);
        auto layout = QVTextLayout::layoutWithContainer(container, text);
        ASSERT_TRUE(layout);
        ASSERT_GT(layout->lines().size(), 0u);
        base::Range V = layout->visibleRange();
        for (double x = -20; x <= 180; x += 7.5) {
            for (double y = -20; y <= 180; y += 7.5) {
                auto p = layout->closestPositionToPoint({x, y});
                ASSERT_TRUE(p);
                EXPECT_GE(p->offset(), static_cast<std::int64_t>(V.location));
                EXPECT_LE(p->offset(), static_cast<std::int64_t>(V.end()));
                if (auto unit = layout->textRangeAtPoint({x, y})) {
                    EXPECT_LE(unit->end()->offset(), static_cast<std::int64_t>(V.end()));
                }
                if (auto closest = layout->closestTextRangeAtPoint({x, y})) {
                    EXPECT_LE(closest->end()->offset(), static_cast<std::int64_t>(V.end()));
                }
                auto dragged = layout->positionForPoint({x, y}, queriesTestPos(20), queriesTestPos(10));
                ASSERT_TRUE(dragged);
                EXPECT_GT(dragged->offset(), 10);
            }
        }
        for (std::size_t a = V.location; a <= V.end(); a += 3) {
            for (std::size_t b = a; b <= V.end(); b += 5) {
                auto range = QVTextRange::rangeWithRange({a, b - a});
                auto rects = layout->selectionRectsForRange(range);
                EXPECT_TRUE(rects.empty() || rects.size() >= 3u) << a << "," << b;
                for (const auto& r : rects) EXPECT_EQ(r->isVertical, vertical);
                for (std::int64_t direction = QVTextLayoutDirectionRight; direction <= QVTextLayoutDirectionDown;
                     ++direction) {
                    auto grown = layout->textRangeByExtendingPosition(queriesTestPos(static_cast<std::int64_t>(a)),
                                                                      direction, 2);
                    if (grown) {
                        EXPECT_LE(grown->end()->offset(), static_cast<std::int64_t>(V.end()));
                    }
                }
            }
        }
    }
}

// Many short paragraphs, an attachment and an emoji among them.
std::shared_ptr<typeset::AttributedString> queriesTestParagraphs(std::size_t count) {
    const std::vector<std::string> rows = {"小鱼儿：今晚唱哪首？", "Mike: great show tonight, see you all at eight",
                                           "阿杰：来了来了", "luna: 🎉 happy birthday!"};
    auto text = std::make_shared<typeset::AttributedString>();
    for (std::size_t i = 0; i < count; ++i) {
        text->append(rows[i % rows.size()], typeset::TextAttributes{});
        if (i % 7 == 3)
            if (auto box = QVTextAttachmentStringWithContent(base::String::make("box"), 0, {20, 20}, nullptr,
                                                             QVTextVerticalAlignmentCenter))
                text->append(*box);
        text->append("\n", typeset::TextAttributes{});
    }
    QVTextSetFont(*text, typeset::Font::systemFont(16), QVTextRangeOfAll(*text));
    return text;
}

// An edit in the middle of a long text re-lays out only the paragraphs it
// changes: the lines above are the layout before's own, the lines below its
// typeset lines moved; lines, carets, hit-testing, selection and attachments
// read everywhere as a fresh layout of the edited text does.
TEST(QVTextLayoutQueriesTest, AnEditInTheMiddleMovesTheLinesBelowAndReadsAsAFreshLayout) {
    struct Case {
        const char* name;
        std::string typed;
        std::size_t deleted;  // before the caret
    };
    const std::vector<Case> cases = {
        {"a letter", "a", 0},
        {"a line's worth", "wrap wrap wrap wrap wrap wrap wrap wrap", 0},
        {"a new paragraph", "x\ny", 0},
        {"a deletion joining two paragraphs", "", 1},
    };
    auto container = QVTextContainer::containerWithSize({220, QVTextContainer::kMaxSize}, {4, 6, 4, 6});
    for (const Case& c : cases) {
        auto text = queriesTestParagraphs(240);
        std::shared_ptr<const QVTextLayout> layout = QVTextLayout::layoutWithContainer(container, text);
        ASSERT_TRUE(layout);
        std::size_t caret = text->length() / 2;
        while (text->utf16()[caret - 1] != u'\n') ++caret;
        // Two keys, the second from the layout the first made.
        for (int key = 0; key < 2; ++key) {
            const std::string label = std::string(c.name) + ", key " + std::to_string(key);
            auto typed = typeset::AttributedString::make(c.typed);
            QVTextSetFont(*typed, typeset::Font::systemFont(16), QVTextRangeOfAll(*typed));
            text->replaceCharacters({caret - c.deleted, c.deleted}, *typed);
            caret = caret - c.deleted + typed->length();
            auto edited = QVTextLayout::layoutWithContainer(container, text, {0, text->length()}, layout);
            auto fresh = QVTextLayout::layoutWithContainer(container, text);
            ASSERT_TRUE(edited && fresh) << label;
            EXPECT_GT(edited->frame()->linesMoved(), edited->lines().size() / 3) << label;
            EXPECT_LE(edited->frame()->linesCut(), 6u) << label;
            EXPECT_EQ(edited->lines().front(), layout->lines().front()) << label;
            ASSERT_EQ(edited->lines().size(), fresh->lines().size()) << label;
            EXPECT_EQ(edited->textBoundingSize(), fresh->textBoundingSize()) << label;
            EXPECT_EQ(edited->visibleRange(), fresh->visibleRange()) << label;
            EXPECT_EQ(edited->rowCount(), fresh->rowCount()) << label;
            for (std::size_t i = 0; i < fresh->lines().size(); ++i) {
                const QVTextLine& a = *edited->lines()[i];
                const QVTextLine& b = *fresh->lines()[i];
                ASSERT_EQ(a.range(), b.range()) << label << ", line " << i;
                EXPECT_NEAR(a.position().y, b.position().y, 1e-6) << label << ", line " << i;
                EXPECT_EQ(a.index, b.index) << label << ", line " << i;
                EXPECT_EQ(a.row, b.row) << label << ", line " << i;
                ASSERT_EQ(a.attachmentRanges(), b.attachmentRanges()) << label << ", line " << i;
                for (std::size_t k = 0; k < a.attachmentRects().size(); ++k)
                    EXPECT_NEAR(a.attachmentRects()[k].minY(), b.attachmentRects()[k].minY(), 1e-6) << label;
            }
            EXPECT_EQ(edited->attachmentRanges(), fresh->attachmentRanges()) << label;
            // Carets, hit-testing and selections above, at and well below the edit.
            for (std::size_t offset : {std::size_t{5}, caret, caret + 3, text->length() * 3 / 4 + 1, text->length() - 2}) {
                auto position = queriesTestPos(static_cast<std::int64_t>(offset));
                const gfx::Rect x = edited->caretRectForPosition(position.get());
                const gfx::Rect y = fresh->caretRectForPosition(position.get());
                EXPECT_NEAR(x.minX(), y.minX(), 1e-6) << label << ", caret at " << offset;
                EXPECT_NEAR(x.minY(), y.minY(), 1e-6) << label << ", caret at " << offset;
                EXPECT_NEAR(x.size.height, y.size.height, 1e-6) << label << ", caret at " << offset;
                const gfx::Point point = queriesTestPointAt(*fresh, offset, 0.4);
                auto hitEdited = edited->closestPositionToPoint(point);
                auto hitFresh = fresh->closestPositionToPoint(point);
                ASSERT_TRUE(hitEdited && hitFresh) << label;
                EXPECT_EQ(hitEdited->offset(), hitFresh->offset()) << label << ", point at " << offset;
                EXPECT_EQ(hitEdited->offset(), static_cast<std::int64_t>(offset)) << label << ", point at " << offset;
                auto range = QVTextRange::rangeWithRange({offset, std::min<std::size_t>(30, text->length() - offset)});
                auto rectsEdited = edited->selectionRectsForRange(range);
                auto rectsFresh = fresh->selectionRectsForRange(range);
                ASSERT_EQ(rectsEdited.size(), rectsFresh.size()) << label << ", selection at " << offset;
                for (std::size_t k = 0; k < rectsFresh.size(); ++k) {
                    EXPECT_NEAR(rectsEdited[k]->rect.minY(), rectsFresh[k]->rect.minY(), 1e-6) << label;
                    EXPECT_NEAR(rectsEdited[k]->rect.minX(), rectsFresh[k]->rect.minX(), 1e-6) << label;
                    EXPECT_NEAR(rectsEdited[k]->rect.size.width, rectsFresh[k]->rect.size.width, 1e-6) << label;
                    EXPECT_EQ(rectsEdited[k]->containsStart, rectsFresh[k]->containsStart) << label;
                    EXPECT_EQ(rectsEdited[k]->containsEnd, rectsFresh[k]->containsEnd) << label;
                }
            }
            layout = edited;
        }
    }
}

} // namespace
