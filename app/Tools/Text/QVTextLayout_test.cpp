#include "app/Tools/Text/QVTextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextArchiver.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextBorderDrawing.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextInput.h"
#include "app/Tools/Text/QVTextLine.h"
#include "app/Tools/Text/QVTextUtilities.h"
#include "platform/base/Data.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TypesetLine.h"
#include "platform/typeset/TypesetRun.h"
#include "platform/typeset/testing/SpanValues.h"

namespace {

using typeset::testing::valuesOf;

std::shared_ptr<typeset::AttributedString> layoutTestText(std::string_view text, double size = 15) {
    auto string = typeset::AttributedString::make(text);
    QVTextSetFont(*string, typeset::Font::systemFont(size), QVTextRangeOfAll(*string));
    QVTextSetColor(*string, gfx::Color::redColor(), QVTextRangeOfAll(*string));
    return string;
}

// Five lines, one per paragraph.
std::shared_ptr<typeset::AttributedString> layoutTestFiveLines(double size = 15) {
    return layoutTestText("第一行文字\n第二行文字\n第三行文字\n第四行文字\n第五行文字", size);
}

TEST(QVTextLayoutTest, RefusesMissingInputsAndRangesPastTheEnd) {
    auto text = layoutTestText("abc");
    auto container = QVTextContainer::containerWithSize({100, 100});
    EXPECT_FALSE(QVTextLayout::layoutWithContainer(nullptr, text));
    EXPECT_FALSE(QVTextLayout::layoutWithContainer(container, nullptr));
    EXPECT_FALSE(QVTextLayout::layoutWithContainer(container, text, {1, 3}));
    EXPECT_TRUE(QVTextLayout::layoutWithContainer(container, text, {1, 2}));
}

TEST(QVTextLayoutTest, EmptyTextAndEmptyContainer) {
    auto container = QVTextContainer::containerWithSize({100, 100}, {0, 0, 3.2, 4.1});
    auto empty = QVTextLayout::layoutWithContainer(container, layoutTestText(""));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->lines().empty());
    EXPECT_EQ(empty->rowCount(), 0u);
    EXPECT_EQ(empty->textBoundingRect(), gfx::Rect{});
    EXPECT_FALSE(empty->needDrawText());
    double s = QVScreenScale();
    EXPECT_EQ(empty->textBoundingSize(), (gfx::Size{std::ceil(4.1 * s) / s, std::ceil(3.2 * s) / s}));  // (right, bottom)

    auto none = QVTextLayout::layoutWithContainer(QVTextContainer::containerWithSize({0, 0}), layoutTestText("abc"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->rowCount(), 0u);
    EXPECT_FALSE(none->truncatedLine());
    EXPECT_EQ(none->visibleRange().length, 0u);
    EXPECT_FALSE(none->needDrawText());
}

TEST(QVTextLayoutTest, RowLimitCutsAndTruncates) {
    auto text = layoutTestFiveLines(20);
    auto container = QVTextContainer::containerWithSize({280, 1000});
    auto all = QVTextLayout::layoutWithContainer(container, text);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->lines().size(), 5u);
    EXPECT_EQ(all->rowCount(), 5u);
    for (std::size_t r = 0; r < 5; ++r) EXPECT_EQ(all->lineRowsIndex()[r], r);
    EXPECT_FALSE(all->truncatedLine());
    EXPECT_EQ(all->visibleRange(), (base::Range{0, text->length()}));

    container->setMaximumNumberOfRows(2);
    container->setTruncationType(QVTextTruncationTypeEnd);
    auto cut = QVTextLayout::layoutWithContainer(container, text);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->lines().size(), 2u);
    EXPECT_EQ(cut->rowCount(), 2u);
    ASSERT_TRUE(cut->truncatedLine());
    EXPECT_EQ(cut->truncatedLine()->index, 1u);
    EXPECT_EQ(cut->truncatedLine()->row, 1u);
    // The token is the last run: an ellipsis in the system font of 18 pt for a 20-pt run, in red.
    const auto& runs = cut->truncatedLine()->CTLine()->runs();
    ASSERT_FALSE(runs.empty());
    const typeset::TypesetRun* last = runs.front().get();
    for (const auto& run : runs)
        if (run->positions().front().x >= last->positions().front().x) last = run.get();
    ASSERT_TRUE(last->font());
    EXPECT_NEAR(last->font()->pointSize(), 18, 1e-9);
    EXPECT_EQ(last->stringRange().length, 1u);
    EXPECT_EQ(QVTextColorFromValue(last->attributes().get(typeset::attr::kTypesetForegroundColor)), gfx::Color::redColor());
    EXPECT_EQ(cut->visibleRange().end(), cut->lines()[1]->range().end());

    container->setTruncationType(QVTextTruncationTypeNone);
    auto plain = QVTextLayout::layoutWithContainer(container, text);
    EXPECT_FALSE(plain->truncatedLine());
    EXPECT_EQ(plain->visibleRange().end(), plain->lines()[1]->range().end());

    // The layout's container is its own, read-only copy.
    auto own = std::const_pointer_cast<QVTextContainer>(cut->container());
    EXPECT_FALSE(own->setMaximumNumberOfRows(9));
    EXPECT_EQ(cut->container()->maximumNumberOfRows(), 2u);
    EXPECT_TRUE(container->setMaximumNumberOfRows(9));
}

TEST(QVTextLayoutTest, KeepsItsTextAsItWasWhenLaidOut) {
    // A text its caller still holds is copied: changing it later leaves the layout's alone.
    auto held = layoutTestText("主播好 hello");
    auto layout = QVTextLayout::layoutWithContainerSize({200, 100}, held);
    ASSERT_TRUE(layout);
    EXPECT_NE(layout->text().get(), held.get());
    held->append(*layoutTestText(" more"));
    EXPECT_EQ(layout->text()->utf16(), u"主播好 hello");
    EXPECT_EQ(layout->visibleRange().end(), layout->text()->length());

    // A text handed over for good is kept as it is, with the same lines.
    auto handed = layoutTestText("主播好 hello");
    const auto* address = handed.get();
    auto kept = QVTextLayout::layoutWithContainerSize({200, 100}, std::move(handed));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->text().get(), address);
    ASSERT_EQ(kept->lines().size(), layout->lines().size());
    for (std::size_t i = 0; i < kept->lines().size(); ++i)
        EXPECT_EQ(kept->lines()[i]->range(), layout->lines()[i]->range());
}

// Places three boxes so their bounds span 0-20, 22-40 and 43-60.
class ThreeRowsModifier : public QVTextLinePositionModifier {
public:
    std::shared_ptr<QVTextLinePositionModifier> copyModifier() const override {
        return std::make_shared<ThreeRowsModifier>();
    }
    void modifyLines(std::vector<std::shared_ptr<QVTextLine>>& lines, const typeset::AttributedString&,
                     const QVTextContainer&) const override {
        const double tops[3] = {0, 22, 43};
        for (std::size_t i = 0; i < lines.size() && i < 3; ++i)
            lines[i]->setPosition({lines[i]->position().x, tops[i] + lines[i]->ascent()});
    }
};

std::shared_ptr<typeset::AttributedString> layoutTestBoxes(std::initializer_list<std::pair<double, double>> heights, double width) {
    auto text = typeset::AttributedString::make("");
    for (auto [ascent, descent] : heights)
        text->append(*QVTextAttachmentStringWithContent(nullptr, 0, width, ascent, descent));
    return text;
}

TEST(QVTextLayoutTest, NeighbouringRowsShareTheirEdge) {
    auto container = QVTextContainer::containerWithSize({15, 1000});
    container->setLinePositionModifier(std::make_shared<ThreeRowsModifier>());
    auto layout = QVTextLayout::layoutWithContainer(container, layoutTestBoxes({{15, 5}, {14, 4}, {13, 4}}, 10));
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->rowCount(), 3u);
    const auto& edges = layout->lineRowsEdge();
    EXPECT_DOUBLE_EQ(edges[0].head, 0);
    EXPECT_DOUBLE_EQ(edges[0].foot, 21);
    EXPECT_DOUBLE_EQ(edges[1].head, 21);
    EXPECT_DOUBLE_EQ(edges[1].foot, 41.5);
    EXPECT_DOUBLE_EQ(edges[2].head, 41.5);
    EXPECT_DOUBLE_EQ(edges[2].foot, 60);
}

TEST(QVTextLayoutTest, BoundingSizeIsRoundedUpToDevicePixels) {
    if (QVScreenScale() != 2) GTEST_SKIP() << "the case is stated for a 2x screen";
    auto layout = QVTextLayout::layoutWithContainer(QVTextContainer::containerWithSize({500, 500}),
                                                    layoutTestBoxes({{10, 2}}, 100.2));
    ASSERT_TRUE(layout);
    EXPECT_DOUBLE_EQ(layout->textBoundingSize().width, 100.5);
    EXPECT_DOUBLE_EQ(layout->textBoundingSize().height, 12);
}

TEST(QVTextLayoutTest, AttachmentsCarryTheirBoxes) {
    auto text = layoutTestText("ab");
    auto emoticon = QVTextAttachmentStringWithContent(base::String::make("x"), 0, 20, 16, 4);
    text->append(*emoticon);
    auto layout = QVTextLayout::layoutWithContainer(QVTextContainer::containerWithSize({300, 100}), text);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->attachments().size(), 1u);
    EXPECT_EQ(layout->attachmentRanges()[0], (base::Range{2, 1}));
    gfx::Rect box = layout->attachmentRects()[0];
    EXPECT_DOUBLE_EQ(box.size.width, 20);
    EXPECT_DOUBLE_EQ(box.size.height, 20);
    EXPECT_DOUBLE_EQ(box.maxY(), layout->lines()[0]->position().y + 4);
    EXPECT_TRUE(layout->needDrawAttachment());
    EXPECT_EQ(layout->attachmentContentsSet().size(), 1u);
    // Moving a line moves its attachment boxes alike.
    auto line = layout->lines()[0];
    auto moved = QVTextLine::lineWithCTLine(line->CTLine(), {line->position().x + 5, line->position().y + 7}, false);
    EXPECT_DOUBLE_EQ(moved->attachmentRects()[0].origin.x, box.origin.x + 5);
    EXPECT_DOUBLE_EQ(moved->attachmentRects()[0].origin.y, box.origin.y + 7);
}

TEST(QVTextLayoutTest, ContainersContinueWhereThePreviousStopped) {
    auto text = layoutTestFiveLines();
    auto first = QVTextContainer::containerWithSize({280, 1000});
    first->setMaximumNumberOfRows(3);
    auto second = QVTextContainer::containerWithSize({280, 1000});
    auto layouts = QVTextLayout::layoutWithContainers({first, second}, text);
    ASSERT_TRUE(layouts);
    ASSERT_EQ(layouts->size(), 2u);
    base::Range a = (*layouts)[0]->visibleRange(), b = (*layouts)[1]->visibleRange();
    EXPECT_EQ(a.location, 0u);
    EXPECT_EQ(b.location, a.end());
    EXPECT_EQ(b.end(), text->length());
}

TEST(QVTextLayoutTest, ARangeEndingBeforeTheTextCountsAsCutOff) {
    auto text = layoutTestText("0123456789");
    auto container = QVTextContainer::containerWithSize({500, 100});
    container->setTruncationType(QVTextTruncationTypeEnd);
    auto layout = QVTextLayout::layoutWithContainer(container, text, {0, 5});
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->truncatedLine());
}

TEST(QVTextLayoutTest, ArchivingRebuildsAnEqualLayout) {
    auto container = QVTextContainer::containerWithSize({120, 1000});
    container->setMaximumNumberOfRows(2);
    container->setTruncationType(QVTextTruncationTypeEnd);
    auto layout = QVTextLayout::layoutWithContainer(container, layoutTestFiveLines());
    auto data = QVTextArchiver::archivedDataWithRootObject(layout);
    ASSERT_TRUE(data);
    auto decoded = base::as<QVTextLayout>(QVTextUnarchiver::unarchiveObjectWithData(data));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->visibleRange(), layout->visibleRange());
    EXPECT_EQ(decoded->rowCount(), layout->rowCount());
    EXPECT_EQ(decoded->textBoundingSize(), layout->textBoundingSize());
    EXPECT_EQ(decoded->text()->utf16(), layout->text()->utf16());
    EXPECT_TRUE(decoded->truncatedLine());
}

TEST(QVTextLayoutTest, LinesSplitByAnExclusionShareARow) {
    auto container = QVTextContainer::containerWithSize({200, 100});
    container->setExclusionPaths({gfx::Path::withRect({90, 0, 20, 100})});
    auto layout = QVTextLayout::layoutWithContainer(
        container, layoutTestText("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"));
    ASSERT_TRUE(layout);
    ASSERT_GE(layout->lines().size(), 2u);
    EXPECT_LT(layout->rowCount(), layout->lines().size());
    const auto& lines = layout->lines();
    EXPECT_EQ(lines[0]->row, lines[1]->row);
    EXPECT_DOUBLE_EQ(lines[0]->position().y, lines[1]->position().y);
    EXPECT_LT(lines[0]->right(), 90.5);
    EXPECT_GT(lines[1]->left(), 109.5);
    EXPECT_EQ(layout->lineRowsIndex()[0], 0u);
}

} // namespace

namespace {

TEST(QVTextLayoutTest, EmojiOnlyLinesHaveHeightAndStackBelowEachOther) {
    // Each paragraph is one line; emoji-only lines stand as tall as the font
    // and never share a baseline with, or overlap, the line above.
    struct Case {
        const char* name;
        const char* text;
        std::size_t lines;
    };
    const std::vector<Case> cases = {
        {"emoji alone", "\U0001F44D\U0001F44D\U0001F44D", 1},
        {"emoji lines", "\U0001F44D\n\U0001F44D\n\U0001F44D", 3},
        {"emoji between Chinese lines", "你好\n\U0001F44D\n世界\n\U0001F600\U0001F600", 4},
        {"joined sequences", "\U0001F468\u200D\U0001F469\u200D\U0001F467\n\U0001F469\u200D\u2764\uFE0F\u200D\U0001F468", 2},
        {"flags", "\U0001F1E8\U0001F1F3\U0001F1EF\U0001F1F5\n\U0001F1FA\U0001F1F8", 2},
        {"skin tones", "\U0001F44D\U0001F3FB\n\U0001F44B\U0001F3FF", 2},
    };
    const double size = 17;
    for (const Case& c : cases) {
        auto text = layoutTestText(c.text, size);
        auto layout = QVTextLayout::layoutWithContainer(QVTextContainer::containerWithSize({300, 1000}), text);
        ASSERT_TRUE(layout) << c.name;
        ASSERT_EQ(layout->lines().size(), c.lines) << c.name;
        ASSERT_EQ(layout->rowCount(), c.lines) << c.name;
        double bottom = 0;
        for (std::size_t i = 0; i < c.lines; ++i) {
            const QVTextLine& line = *layout->lines()[i];
            EXPECT_GE(line.ascent(), 0.75 * size) << c.name << " line " << i;
            EXPECT_GE(line.descent(), 0.15 * size) << c.name << " line " << i;
            EXPECT_GE(line.bounds().minY(), bottom - 1e-6) << c.name << " line " << i << " overlaps the one above";
            bottom = line.bounds().maxY();
            // A caret at the line's start and at its end, as tall as the line.
            std::size_t end = line.range().end();
            if (text->characterAt(end - 1) == u'\n') --end;
            for (std::size_t offset : {line.range().location, end}) {
                auto position = QVTextPosition::positionWithOffset(
                    static_cast<std::int64_t>(offset), offset == end ? QVTextAffinityBackward : QVTextAffinityForward);
                gfx::Rect caret = layout->caretRectForPosition(position.get());
                ASSERT_FALSE(QVTextRectIsNull(caret)) << c.name << " line " << i;
                EXPECT_GE(caret.size.height, 0.9 * size) << c.name << " line " << i;
                EXPECT_GE(caret.minY(), line.bounds().minY() - 1e-6) << c.name << " line " << i;
            }
        }
        EXPECT_GE(layout->textBoundingSize().height, bottom) << c.name;
        EXPECT_GE(layout->textBoundingSize().height, c.lines * size) << c.name;
    }
}

} // namespace

namespace {

std::shared_ptr<typeset::AttributedString> layoutTestLongParagraph(std::size_t length) {
    std::string text;
    while (text.size() < length) text += "今晚的直播从八点开始 Thanks for all the gifts tonight ";
    return layoutTestText(text);
}

} // namespace

// A layout made after an edit from the layout before it is the layout of the
// edited text, and shares the lines before the edit with the one before.
TEST(QVTextLayoutTest, ALayoutAfterAnEditSharesTheLinesBeforeIt) {
    struct Case {
        const char* name;
        double place;  // of the length, where the edit goes
        bool deletes;
        std::size_t maximumRows;
        bool modifier;
        double shared;  // at least this share of the lines is shared
    };
    const std::vector<Case> cases = {
        {"typed at the end", 1.0, false, 0, false, 0.95},
        {"deleted at the end", 1.0, true, 0, false, 0.95},
        {"typed in the middle", 0.5, false, 0, false, 0.45},
        {"typed at the start", 0.0, false, 0, false, 0},
        {"typed within a row limit", 0.2, false, 40, false, 0},
        {"moved by a line position modifier", 1.0, false, 0, true, 0},
    };
    for (const Case& c : cases) {
        auto container = QVTextContainer::containerWithSize({300, 1e6});
        container->setMaximumNumberOfRows(c.maximumRows);
        container->setTruncationType(QVTextTruncationTypeEnd);
        if (c.modifier) {
            auto modifier = std::make_shared<QVTextLinePositionSimpleModifier>();
            modifier->setFixedLineHeight(30);
            container->setLinePositionModifier(modifier);
        }
        auto text = layoutTestLongParagraph(4000);
        auto before = QVTextLayout::layoutWithContainer(container, text, {0, text->length()});
        ASSERT_TRUE(before) << c.name;
        auto edited = std::make_shared<typeset::AttributedString>(*text);
        const auto at = static_cast<std::size_t>(static_cast<double>(text->length()) * c.place);
        if (c.deletes)
            edited->deleteCharacters({at - 3, 3});
        else
            edited->replaceCharacters(base::Range{at, 0}, std::string_view("好a"));
        auto after = QVTextLayout::layoutWithContainer(container, edited, {0, edited->length()}, before);
        auto fresh = QVTextLayout::layoutWithContainer(container, edited, {0, edited->length()});
        ASSERT_TRUE(after && fresh) << c.name;
        ASSERT_EQ(after->lines().size(), fresh->lines().size()) << c.name;
        EXPECT_EQ(after->rowCount(), fresh->rowCount()) << c.name;
        EXPECT_EQ(after->lineRowsIndex(), fresh->lineRowsIndex()) << c.name;
        EXPECT_EQ(after->visibleRange(), fresh->visibleRange()) << c.name;
        EXPECT_EQ(after->textBoundingSize(), fresh->textBoundingSize()) << c.name;
        EXPECT_EQ(static_cast<bool>(after->truncatedLine()), static_cast<bool>(fresh->truncatedLine())) << c.name;
        std::size_t shared = 0;
        for (std::size_t i = 0; i < after->lines().size(); ++i) {
            const QVTextLine& x = *after->lines()[i];
            const QVTextLine& y = *fresh->lines()[i];
            EXPECT_EQ(x.range(), y.range()) << c.name << ", line " << i;
            EXPECT_EQ(x.position(), y.position()) << c.name << ", line " << i;
            EXPECT_EQ(x.bounds(), y.bounds()) << c.name << ", line " << i;
            EXPECT_EQ(x.index, y.index) << c.name << ", line " << i;
            EXPECT_EQ(x.row, y.row) << c.name << ", line " << i;
            if (i < before->lines().size() && after->lines()[i] == before->lines()[i]) ++shared;
        }
        const auto lines = static_cast<double>(after->lines().size());
        EXPECT_GE(static_cast<double>(shared), c.shared * lines) << c.name;
        // Lines a modifier moves are never shared.
        if (c.modifier) {
            EXPECT_EQ(shared, 0u) << c.name;
        }
    }
}

namespace {

// A unit of text: pieces in their own fonts, with attachments between them.
struct LongParagraphCase {
    const char* name;
    std::function<std::shared_ptr<typeset::AttributedString>()> unit;
    double width;  // 0: as wide as one unit, so that each line holds one
};

std::shared_ptr<typeset::AttributedString> longParagraphPieces(
    const std::vector<std::pair<std::string_view, double>>& pieces, bool attachments = false) {
    auto unit = layoutTestText("");
    for (const auto& [text, size] : pieces) {
        unit->append(*layoutTestText(text, size));
        if (attachments) unit->append(*QVTextAttachmentStringWithContent(base::String::make("x"), 0, 20, 16, 4));
    }
    return unit;
}

} // namespace

// A line deep in a long paragraph is set as the same text near its start:
// the same glyphs, positions and string indices (moved by the text before it),
// and the same step down.
TEST(QVTextLayoutTest, ALongParagraphSetsItsLastLinesAsItsFirst) {
    const std::vector<LongParagraphCase> cases = {
        {"CJK", [] { return longParagraphPieces({{"主播今天唱得真好，", 15}}); }, 0},
        {"emoji", [] { return longParagraphPieces({{"哈哈😀👍🏽wow ", 15}}); }, 0},
        {"attachments", [] { return longParagraphPieces({{"送你", 15}, {"小心心", 15}}, true); }, 0},
        {"a very long word", [] { return longParagraphPieces({{"Pneumonoultramicroscopicsilicovolcanoconiosis ", 15}}); }, 60},
        {"mixed fonts", [] { return longParagraphPieces({{"Hello ", 15}, {"世界", 22}, {"abc ", 11}}); }, 0},
    };
    constexpr int kUnits = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto unit = c.unit();
        const std::size_t unitLength = unit->length();
        double width = c.width;
        if (width == 0) {
            auto alone = QVTextLayout::layoutWithContainer(QVTextContainer::containerWithSize({10000, 1000}), unit);
            ASSERT_TRUE(alone);
            ASSERT_EQ(alone->lines().size(), 1u);
            const auto& line = alone->lines()[0]->CTLine();
            width = line->width() - line->trailingWhitespaceWidth() + 0.25;
        }
        auto text = layoutTestText("");
        for (int i = 0; i < kUnits; ++i) text->append(*unit);
        auto layout = QVTextLayout::layoutWithContainer(QVTextContainer::containerWithSize({width, 1e7}), text);
        ASSERT_TRUE(layout);
        const auto& lines = layout->lines();
        // The lines of one unit: the next unit starts a line.
        std::size_t period = 0;
        while (period < lines.size() && lines[period]->range().location < unitLength) ++period;
        ASSERT_LT(period, lines.size());
        ASSERT_EQ(lines[period]->range().location, unitLength);
        ASSERT_GE(lines.size(), period * (kUnits - 1));
        EXPECT_EQ(lines.back()->range().end(), text->length());
        const double step = lines[period]->position().y - lines[0]->position().y;
        for (std::size_t i = period; i < lines.size(); ++i) {
            const auto& now = *lines[i];
            const auto& then = *lines[i - period];
            ASSERT_EQ(now.range().location, then.range().location + unitLength) << i;
            ASSERT_EQ(now.range().length, then.range().length) << i;
            EXPECT_EQ(now.position().x, then.position().x) << i;
            EXPECT_NEAR(now.position().y - then.position().y, step, 1e-6) << i;
            const auto& runs = now.CTLine()->runs();
            const auto& before = then.CTLine()->runs();
            ASSERT_EQ(runs.size(), before.size()) << i;
            for (std::size_t r = 0; r < runs.size(); ++r) {
                EXPECT_EQ(runs[r]->font(), before[r]->font()) << i;
                EXPECT_EQ(valuesOf(runs[r]->glyphs()), valuesOf(before[r]->glyphs())) << i;
                EXPECT_EQ(valuesOf(runs[r]->positions()), valuesOf(before[r]->positions())) << i;
                EXPECT_EQ(valuesOf(runs[r]->advances()), valuesOf(before[r]->advances())) << i;
                std::vector<std::size_t> moved = valuesOf(before[r]->stringIndices());
                for (auto& index : moved) index += unitLength;
                EXPECT_EQ(valuesOf(runs[r]->stringIndices()), moved) << i;
            }
            ASSERT_EQ(now.attachmentRects().size(), then.attachmentRects().size()) << i;
            for (std::size_t a = 0; a < now.attachmentRects().size(); ++a) {
                EXPECT_EQ(now.attachmentRects()[a].origin.x, then.attachmentRects()[a].origin.x) << i;
                EXPECT_EQ(now.attachmentRanges()[a].location, then.attachmentRanges()[a].location + unitLength) << i;
            }
        }
        EXPECT_EQ(layout->attachments().size(), c.name == std::string("attachments") ? 2u * kUnits : 0u);
    }
}

namespace {

// Short chat lines, each its own paragraph, until `length` characters.
std::shared_ptr<typeset::AttributedString> layoutTestShortLines(std::size_t length) {
    const std::vector<std::string_view> rows = {"小鱼儿：今晚唱哪首？", "Mike: great show tonight", "阿杰：来了来了",
                                                "luna: 🎉 happy birthday!", "Ken: see you at eight"};
    std::string text;
    for (std::size_t i = 0; text.size() < length; ++i) {
        text += rows[i % rows.size()];
        text += '\n';
    }
    return layoutTestText(text);
}

} // namespace

// Among many short paragraphs, a layout after each of a run of edits (made
// from the layout before it) is the layout of the edited text: the lines
// below an edit are those of the layout before, moved.
TEST(QVTextLayoutTest, EditsAmongShortParagraphsLayOutAsAFreshLayout) {
    struct Case {
        const char* name;
        double place;          // of the length, where each edit goes
        std::size_t replaced;  // units replaced from there
        std::string_view typed;
        bool moves;  // lines below the edit are moved, not cut again
    };
    const std::vector<Case> cases = {
        {"typed at the start", 0.0, 0, "好a", true},
        {"typed in the middle", 0.5, 0, "好a", true},
        {"typed at the end", 1.0, 0, "好a", false},
        {"line break typed", 0.5, 0, "\n", true},
        {"line break deleted", 0.5, 1, "", true},
        {"pasted across paragraphs", 0.4, 0, "one\n两行 two\nthree", true},
        {"paragraphs replaced by a wrapping one", 0.6, 60,
         "a line typed long enough to wrap twice in a narrow container, 一直写到换行为止", true},
    };
    for (const Case& c : cases) {
        auto container = QVTextContainer::containerWithSize({240, 1e6});
        // Lines enough for several of the chunks a layout keeps its lines in.
        auto text = layoutTestShortLines(32000);
        auto before = QVTextLayout::layoutWithContainer(container, text, {0, text->length()});
        ASSERT_TRUE(before) << c.name;
        ASSERT_GT(before->lines().size(), 1000u) << c.name;
        for (int edit = 0; edit < 3; ++edit) {
            auto edited = std::make_shared<typeset::AttributedString>(*text);
            auto at = static_cast<std::size_t>(static_cast<double>(text->length()) * c.place);
            if (c.replaced == 1) {
                // The line break at the end of the paragraph around the place.
                while (at < text->length() && text->characterAt(at) != u'\n') ++at;
            }
            const std::size_t replaced = std::min(c.replaced, text->length() - at);
            edited->replaceCharacters(base::Range{at, replaced}, c.typed);
            auto after = QVTextLayout::layoutWithContainer(container, edited, {0, edited->length()}, before);
            auto fresh = QVTextLayout::layoutWithContainer(container, edited, {0, edited->length()});
            ASSERT_TRUE(after && fresh) << c.name << ", edit " << edit;
            ASSERT_EQ(after->lines().size(), fresh->lines().size()) << c.name << ", edit " << edit;
            EXPECT_EQ(after->rowCount(), fresh->rowCount()) << c.name << ", edit " << edit;
            EXPECT_EQ(after->lineRowsIndex(), fresh->lineRowsIndex()) << c.name << ", edit " << edit;
            EXPECT_EQ(after->visibleRange(), fresh->visibleRange()) << c.name << ", edit " << edit;
            EXPECT_EQ(after->textBoundingSize(), fresh->textBoundingSize()) << c.name << ", edit " << edit;
            std::size_t moved = 0;
            for (std::size_t i = 0; i < after->lines().size(); ++i) {
                const QVTextLine& x = *after->lines()[i];
                const QVTextLine& y = *fresh->lines()[i];
                EXPECT_EQ(x.range(), y.range()) << c.name << ", edit " << edit << ", line " << i;
                // Moved lines go down by the difference of edges: equal to a hair.
                EXPECT_NEAR(x.position().x, y.position().x, 1e-6) << c.name << ", edit " << edit << ", line " << i;
                EXPECT_NEAR(x.position().y, y.position().y, 1e-6) << c.name << ", edit " << edit << ", line " << i;
                EXPECT_NEAR(x.bounds().minY(), y.bounds().minY(), 1e-6) << c.name << ", edit " << edit << ", line " << i;
                EXPECT_EQ(x.bounds().size, y.bounds().size) << c.name << ", edit " << edit << ", line " << i;
                EXPECT_EQ(x.index, y.index) << c.name << ", edit " << edit << ", line " << i;
                EXPECT_EQ(x.row, y.row) << c.name << ", edit " << edit << ", line " << i;
                EXPECT_EQ(x.lineWidth(), y.lineWidth()) << c.name << ", edit " << edit << ", line " << i;
                if (x.stringShift() != 0 && x.range().location > at) ++moved;
            }
            // What a moved line reads is what a fresh one does.
            // Below the edit where there is text below it, else above.
            const std::size_t below = at + c.typed.size() + 40;
            const std::size_t caret = below < edited->length() ? below : at / 2;
            auto position = QVTextPosition::positionWithOffset(static_cast<std::int64_t>(caret));
            const gfx::Rect caretAfter = after->caretRectForPosition(position.get());
            const gfx::Rect caretFresh = fresh->caretRectForPosition(position.get());
            EXPECT_NEAR(caretAfter.minX(), caretFresh.minX(), 1e-6) << c.name << ", edit " << edit;
            EXPECT_NEAR(caretAfter.minY(), caretFresh.minY(), 1e-6) << c.name << ", edit " << edit;
            EXPECT_NEAR(caretAfter.size.height, caretFresh.size.height, 1e-6) << c.name << ", edit " << edit;
            if (c.moves) {
                EXPECT_GT(moved, after->lines().size() / 4) << c.name << ", edit " << edit;
            } else {
                EXPECT_EQ(moved, 0u) << c.name << ", edit " << edit;
            }
            text = edited;
            before = after;
        }
    }
}
