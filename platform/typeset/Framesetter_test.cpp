#include "platform/typeset/Framesetter.h"

#include <gtest/gtest.h>
#include <thread>

#include "platform/base/Number.h"
#include "platform/gfx/ColorObject.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/ParagraphStyle.h"
#include "platform/typeset/RunDelegate.h"
#include "platform/typeset/testing/SpanValues.h"

namespace typeset {
namespace {

using testing::valuesOf;

std::shared_ptr<AttributedString> framesetterText(std::u16string_view text, double size = 15) {
    return AttributedString::make(text, TextAttributes(Font::systemFont(size), gfx::Color::blackColor()));
}

// Lines cover the visible range in order, each within the width (trailing white space hanging).
void expectLinesTile(const TypesetFrame& frame, double width) {
    std::size_t pos = frame.visibleStringRange().location;
    double lastY = 1e300;
    for (std::size_t i = 0; i < frame.lines().size(); ++i) {
        const auto& line = frame.lines()[i];
        EXPECT_EQ(line->stringRange().location, pos) << "line " << i;
        pos = line->stringRange().end();
        EXPECT_LE(line->width() - line->trailingWhitespaceWidth(), width + 1e-6) << "line " << i;
        EXPECT_LT(frame.lineOrigins()[i].y, lastY);
        lastY = frame.lineOrigins()[i].y;
    }
    EXPECT_EQ(pos, frame.visibleStringRange().end());
}

TEST(FramesetterTest, WrapsWithinTheRectangleAndStopsWhereLinesNoLongerFit) {
    auto text = framesetterText(u"直播间里的朋友们大家好，今天我们一起来聊一聊最近发生的新鲜事情，欢迎大家踊跃发言。Hello world, this is a test.");
    auto setter = Framesetter::create(*text);
    auto frame = setter->createFrame({}, gfx::Rect{0, 0, 120, 1000});
    ASSERT_TRUE(frame);
    EXPECT_GT(frame->lines().size(), 3u);
    EXPECT_EQ(frame->visibleStringRange(), (base::Range{0, text->length()}));
    expectLinesTile(*frame, 120);
    // Origins from the bottom of the box: the first baseline lies one ascent below the top.
    EXPECT_NEAR(frame->lineOrigins()[0].y, 1000 - frame->lines()[0]->ascent(), 1e-6);

    // Two lines' worth of height shows two lines and a shorter visible range.
    double twoLines = frame->lineOrigins()[0].y - frame->lineOrigins()[2].y;
    auto shortFrame = setter->createFrame({}, gfx::Rect{0, 0, 120, twoLines});
    ASSERT_TRUE(shortFrame);
    EXPECT_EQ(shortFrame->lines().size(), 2u);
    EXPECT_EQ(shortFrame->visibleStringRange().end(), frame->lines()[1]->stringRange().end());

    // Nothing fits a box without height; a range past the end gives nothing.
    EXPECT_TRUE(setter->createFrame({}, gfx::Rect{0, 0, 120, 0})->lines().empty());
    EXPECT_FALSE(setter->createFrame({0, text->length() + 1}, gfx::Rect{0, 0, 120, 100}));
}

TEST(FramesetterTest, HardBreaksEndLinesAndInfiniteWidthNeverWraps) {
    auto text = framesetterText(u"one two\nthree\rfour\r\nfive\u2028six\u2029seven");
    auto setter = Framesetter::create(*text);
    auto frame = setter->createFrame({}, gfx::Rect{0, 0, 1e7, 1000});
    ASSERT_TRUE(frame);
    std::vector<std::u16string> lines;
    for (const auto& line : frame->lines())
        lines.push_back(text->utf16().substr(line->stringRange().location, line->stringRange().length));
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"one two\n", u"three\r", u"four\r\n", u"five\u2028", u"six\u2029",
                                                   u"seven"}));
    auto single = TypesetLine::create(*framesetterText(u"a very long line that would wrap anywhere else"));
    EXPECT_EQ(single->stringRange().length, 46u);
    EXPECT_EQ(setter->lineBreak(0, std::numeric_limits<double>::infinity()), 8u);
}

TEST(FramesetterTest, CharWrapBreaksBetweenGraphemesAndWordWrapBetweenWords) {
    const std::u16string content = u"ab cd\U0001F468\u200D\U0001F469\u200D\U0001F467ef";
    for (bool charWrap : {false, true}) {
        auto text = framesetterText(content, 20);
        if (charWrap) {
            auto style = ParagraphStyle::make();
            style->lineBreakMode = LineBreakMode::CharWrap;
            text->addAttribute(attr::kParagraphStyle, style, {0, text->length()});
        }
        auto setter = Framesetter::create(*text);
        for (double width : {5.0, 30.0, 45.0, 70.0}) {
            auto frame = setter->createFrame({}, gfx::Rect{0, 0, width, 1000});
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->visibleStringRange().length, content.size());
            for (const auto& line : frame->lines()) {
                std::size_t end = line->stringRange().end();
                // Never inside the joined family (units 5..13).
                EXPECT_FALSE(end > 5 && end < 13) << "width " << width << " end " << end;
            }
        }
    }
}

TEST(FramesetterTest, WordWrapKeepsWordsWholeWhereCharWrapFillsTheLine) {
    for (bool charWrap : {false, true}) {
        auto text = framesetterText(u"ab cdefghij", 20);
        if (charWrap) {
            auto style = ParagraphStyle::make();
            style->lineBreakMode = LineBreakMode::CharWrap;
            text->addAttribute(attr::kParagraphStyle, style, {0, text->length()});
        }
        auto setter = Framesetter::create(*text);
        double width = TypesetLine::create(*text->attributedSubstring({0, 5}))->width() + 0.5;
        EXPECT_EQ(setter->lineBreak(0, width), charWrap ? 5u : 3u);
        // A word wider than the line breaks between characters in either mode.
        double narrow = TypesetLine::create(*text->attributedSubstring({3, 2}))->width() + 0.5;
        EXPECT_EQ(setter->lineBreak(3, narrow), 5u);
    }
}

TEST(FramesetterTest, RunsSplitAtValuesFallbackAndDelegatesAndKeepKitAttributes) {
    auto border = std::make_shared<base::Object>();
    auto text = framesetterText(u"ab\uFFFC\uFFFC中文\U0001F600");
    text->addAttribute("QVTextBorder", border, {0, 2});
    text->setForegroundColor({1, 1}, gfx::Color::redColor());
    auto first = RunDelegate::fixed(30, 10, 22);
    auto second = RunDelegate::fixed(5, 2, 8);
    text->addAttribute(attr::kRunDelegate, first, {2, 1});
    text->addAttribute(attr::kRunDelegate, second, {3, 1});
    auto line = TypesetLine::create(*text);
    ASSERT_TRUE(line);
    std::vector<base::Range> ranges;
    for (const auto& run : line->runs()) ranges.push_back(run->stringRange());
    // "a", "b" (colour), each delegate, the Han pair, the emoji (colour font).
    EXPECT_EQ(ranges, (std::vector<base::Range>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 2}}));
    const auto& runs = line->runs();
    EXPECT_EQ(runs[0]->attributes().get("QVTextBorder"), border);
    EXPECT_EQ(runs[2]->delegate(), first);
    EXPECT_EQ(runs[2]->width(), 22);
    EXPECT_EQ(runs[3]->typographicBounds().ascent, 5);
    EXPECT_GE(line->ascent(), 30);
    EXPECT_GE(line->descent(), 10);
    EXPECT_TRUE(runs[5]->font()->hasColorGlyphs());
    EXPECT_TRUE(runs[5]->font()->symbolicTraits() & Font::kTraitColorGlyphs);
    EXPECT_FALSE(runs[4]->font()->hasColorGlyphs());
    EXPECT_EQ(runs[5]->attributes().font(), runs[5]->font());

    // Caller buffers get the glyph data.
    std::uint32_t glyphs[8];
    std::size_t indices[8];
    gfx::Point positions[8];
    std::size_t count = runs[4]->getGlyphs({}, glyphs);
    EXPECT_EQ(count, 2u);
    runs[4]->getStringIndices({}, indices);
    runs[4]->getPositions({1, 1}, positions);
    EXPECT_EQ(indices[0], 4u);
    EXPECT_EQ(indices[1], 5u);
    EXPECT_GT(positions[0].x, runs[4]->x());
}

TEST(FramesetterTest, JustifiedLinesFillTheWidthButTheParagraphsLast) {
    for (std::u16string content : {std::u16string(u"one two three four five six seven eight nine ten"),
                                   std::u16string(u"一二三四五六七八九十一二三四五六七八九十一二三四五")}) {
        auto text = framesetterText(content);
        auto style = ParagraphStyle::make();
        style->alignment = TextAlignment::Justified;
        text->addAttribute(attr::kParagraphStyle, style, {0, text->length()});
        auto frame = Framesetter::create(*text)->createFrame({}, gfx::Rect{0, 0, 107, 1000});
        ASSERT_TRUE(frame);
        ASSERT_GT(frame->lines().size(), 2u);
        for (std::size_t i = 0; i + 1 < frame->lines().size(); ++i) {
            const auto& line = frame->lines()[i];
            EXPECT_NEAR(line->width() - line->trailingWhitespaceWidth(), 107, 1e-6) << "line " << i;
            EXPECT_EQ(frame->lineOrigins()[i].x, 0);
        }
        const auto& last = frame->lines().back();
        EXPECT_LT(last->width() - last->trailingWhitespaceWidth(), 107);
    }
}

TEST(FramesetterTest, KernSuperscriptAndRubyShapeTheLine) {
    auto plain = TypesetLine::create(*framesetterText(u"abcd"));
    auto kerned = framesetterText(u"abcd");
    kerned->addAttribute(attr::kKern, base::Number::make(5.0), {0, 4});
    EXPECT_NEAR(TypesetLine::create(*kerned)->width(), plain->width() + 20, 1e-6);

    auto raised = framesetterText(u"abcd");
    raised->addAttribute(attr::kSuperscript, base::Number::make(1), {2, 2});
    auto raisedLine = TypesetLine::create(*raised);
    ASSERT_EQ(raisedLine->runs().size(), 2u);
    EXPECT_EQ(raisedLine->runs()[0]->positions()[0].y, 0);
    EXPECT_GT(raisedLine->runs()[1]->positions()[0].y, 0);

    auto ruby = framesetterText(u"abcd");
    auto annotation = RubyAnnotation::make();
    ruby->addAttribute(attr::kRubyAnnotation, annotation, {0, 2});
    auto rubyLine = TypesetLine::create(*ruby);
    EXPECT_GT(rubyLine->ascent(), plain->ascent());
    EXPECT_EQ(rubyLine->descent(), plain->descent());
    EXPECT_NEAR(rubyLine->width(), plain->width(), 1e-6);
}

TEST(FramesetterTest, VariationSelectorsSteerPresentation) {
    auto emoji = TypesetLine::create(*framesetterText(u"\u2764\uFE0F"));
    auto plain = TypesetLine::create(*framesetterText(u"\u2764\uFE0E"));
    ASSERT_EQ(emoji->runs().size(), 1u);
    ASSERT_EQ(plain->runs().size(), 1u);
    EXPECT_TRUE(emoji->runs()[0]->font()->hasColorGlyphs());
    EXPECT_FALSE(plain->runs()[0]->font()->hasColorGlyphs());
}

TEST(FramesetterTest, BidiRunsInVisualOrderWithTheirDirection) {
    auto line = TypesetLine::create(*framesetterText(u"abc \u05D0\u05D1\u05D2 def"));
    ASSERT_GE(line->runs().size(), 3u);
    bool sawRtl = false;
    double x = 0;
    for (const auto& run : line->runs()) {
        EXPECT_NEAR(run->x(), x, 1e-6);  // runs laid out left to right
        x += run->width();
        if (run->isRightToLeft()) {
            sawRtl = true;
            EXPECT_EQ(run->stringRange().location, 4u);
            // Right to left: string indices fall as x grows.
            EXPECT_GT(run->stringIndices().front(), run->stringIndices().back());
        }
    }
    EXPECT_TRUE(sawRtl);
    EXPECT_EQ(line->runs().front()->stringRange().location, 0u);
}

TEST(FramesetterTest, CaretOffsetsAndHitTestingAgree) {
    auto line = TypesetLine::create(*framesetterText(u"abcd 中文"));
    double last = -1;
    for (std::size_t i = 0; i <= 7; ++i) {
        double x = line->offsetForStringIndex(i);
        EXPECT_GT(x, last);
        last = x;
        EXPECT_EQ(line->stringIndexForPosition(x + 0.01), i);
    }
    EXPECT_EQ(line->stringIndexForPosition(-5), 0u);
    EXPECT_EQ(line->stringIndexForPosition(1e6), 7u);
}

TEST(FramesetterTest, TruncationKeepsTheTokenWithinTheWidth) {
    auto text = framesetterText(u"abcdefghijklmnopqrstuvwxyz");
    auto line = TypesetLine::create(*text);
    auto token = TypesetLine::create(*framesetterText(u"\u2026"));
    for (TruncationType type : {TruncationType::End, TruncationType::Start, TruncationType::Middle}) {
        auto cut = line->truncated(80, type, token);
        ASSERT_TRUE(cut);
        EXPECT_LE(cut->width(), 80 + 1e-6);
        EXPECT_LT(cut->glyphCount(), line->glyphCount());
        std::size_t tokenRun = type == TruncationType::End ? cut->runs().size() - 1 : type == TruncationType::Start ? 0 : 1;
        EXPECT_EQ(valuesOf(cut->runs()[tokenRun]->glyphs()), valuesOf(token->runs()[0]->glyphs()));
    }
    EXPECT_FALSE(line->truncated(token->width() / 2, TruncationType::End, token));
    auto whole = line->truncated(line->width() + 1, TruncationType::End, token);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->glyphCount(), line->glyphCount());
}

TEST(FramesetterTest, PathsWithHolesGiveSeveralFragmentsPerBand) {
    auto text = framesetterText(u"这是一段用来填满形状的文字，它会在洞的两边各放一行，然后继续往下排列直到形状被填满为止。");
    auto setter = Framesetter::create(*text);
    gfx::Path path = gfx::Path::withRect({0, 0, 200, 100});
    path.append(gfx::Path::withRect({80, 20, 40, 60}));  // the hole, same direction
    for (bool evenOdd : {true, false}) {
        auto frame = setter->createFrame({}, path, FrameAttributes{evenOdd, 0, FrameProgression::TopToBottom});
        ASSERT_TRUE(frame);
        std::size_t shared = 0;
        for (std::size_t i = 1; i < frame->lines().size(); ++i) {
            if (frame->lineOrigins()[i].y == frame->lineOrigins()[i - 1].y) {
                ++shared;
                EXPECT_GT(frame->lineOrigins()[i].x, frame->lineOrigins()[i - 1].x);
                EXPECT_GE(frame->lineOrigins()[i].x, 120 - 1e-6);
            }
        }
        if (evenOdd) {
            EXPECT_GT(shared, 0u);  // bands beside the hole hold two lines
        } else {
            EXPECT_EQ(shared, 0u);  // non-zero winding fills the hole: one line per band
        }
    }
    // A clear band of the path width keeps lines off the outline.
    auto banded = setter->createFrame({}, gfx::Path::withRect({0, 0, 200, 100}), FrameAttributes{true, 20, {}});
    ASSERT_TRUE(banded);
    ASSERT_FALSE(banded->lines().empty());
    EXPECT_GE(banded->lineOrigins()[0].x, 10 - 1e-6);
    EXPECT_LE(banded->lineOrigins()[0].y + banded->lines()[0]->ascent(), 90 + 1e-6);
}

// A shape taller than any screen, with nothing but a gap between its two
// parts (a damaged or hostile archive's container): setting ends, and the
// lines that fit the top part are set.
TEST(FramesetterTest, AGapFarTallerThanAScreenEndsInBoundedSteps) {
    auto text = framesetterText(u"第一行放在上面的形状里，剩下的文字要越过一个极高的空隙才能继续排下去。");
    auto setter = Framesetter::create(*text);
    struct Case {
        double gap;
        bool topHoldsLines;  // at 1e19 a 40-point part is below the numbers' resolution
    };
    for (const Case& c : {Case{1e6, true}, Case{1e19, false}, Case{3.6893488147419103e19 /* 2^65 */, false}}) {
        gfx::Path path = gfx::Path::withRect({0, c.gap, 120, 40});
        path.append(gfx::Path::withRect({0, 0, 120, 40}));
        auto frame = setter->createFrame({}, path, FrameAttributes{true, 0, FrameProgression::TopToBottom});
        ASSERT_TRUE(frame) << c.gap;
        if (c.topHoldsLines) {
            ASSERT_FALSE(frame->lines().empty()) << c.gap;
            EXPECT_GE(frame->lineOrigins()[0].y, c.gap) << "the first line is in the top part";
        }
        expectLinesTile(*frame, 120);
    }
}

TEST(FramesetterTest, RightToLeftProgressionSetsColumnsFromTheRight) {
    auto text = framesetterText(u"竖排文字从右往左一列一列地排列下去直到排完为止");
    auto frame = Framesetter::create(*text)->createFrame({}, gfx::Rect{0, 0, 200, 100},
                                                         FrameAttributes{true, 0, FrameProgression::RightToLeft});
    ASSERT_TRUE(frame);
    ASSERT_GT(frame->lines().size(), 2u);
    for (std::size_t i = 0; i < frame->lines().size(); ++i) {
        EXPECT_LE(frame->lines()[i]->width(), 100 + 1e-6);
        EXPECT_EQ(frame->lineOrigins()[i].y, 100);
        if (i > 0) {
            EXPECT_LT(frame->lineOrigins()[i].x, frame->lineOrigins()[i - 1].x);
        }
    }
}

TEST(FramesetterTest, FramesFromManyThreadsMatchOneThread) {
    auto text = framesetterText(u"多线程同时排版同一段文字，结果必须完全一致。Threads share one framesetter 😀 safely.");
    auto setter = Framesetter::create(*text);
    auto reference = setter->createFrame({}, gfx::Rect{0, 0, 100, 500});
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                auto frame = setter->createFrame({}, gfx::Rect{0, 0, 100, 500});
                if (frame->lines().size() != reference->lines().size() ||
                    frame->lineOrigins() != reference->lineOrigins())
                    ++mismatches;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(FramesetterTest, SuggestedSizeCoversTheLines) {
    auto text = framesetterText(u"一二三四五六七八九十一二三四五六七八九十");
    auto setter = Framesetter::create(*text);
    base::Range fit;
    auto size = setter->suggestFrameSize({}, {100, 0}, &fit);
    EXPECT_LE(size.width, 100);
    EXPECT_GT(size.height, 15 * 2);
    EXPECT_EQ(fit.length, text->length());
    auto one = setter->suggestFrameSize({}, {0, 0});
    EXPECT_GT(one.width, 100);
    EXPECT_LT(one.height, size.height);
}

} // namespace
} // namespace typeset
