#include "platform/typeset/TypesetRun.h"

#include <gtest/gtest.h>

#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/Framesetter.h"
#include "platform/typeset/RunDelegate.h"
#include "platform/typeset/TypesetLine.h"
#include "platform/typeset/testing/SpanValues.h"

namespace typeset {
namespace {

using testing::valuesOf;

struct RunValues {
    std::vector<std::uint32_t> glyphs;
    std::vector<gfx::Point> positions;
    std::vector<gfx::Size> advances;
    std::vector<std::size_t> indices;
    base::Range range;
    double width = 0;
    bool operator==(const RunValues&) const = default;
};

RunValues valuesOfRun(const TypesetRun& run) {
    return {valuesOf(run.glyphs()), valuesOf(run.positions()), valuesOf(run.advances()), valuesOf(run.stringIndices()),
            run.stringRange(), run.width()};
}

// A line of many short runs: words between boxes of a run delegate, each its own run.
std::shared_ptr<AttributedString> runTestText() {
    auto text = AttributedString::make(u"", TextAttributes(Font::systemFont(15), gfx::Color::blackColor()));
    auto box = RunDelegate::fixed(12, 3, 14);
    for (int i = 0; i < 12; ++i) {
        text->append(*AttributedString::make(u"主播 ok\t", TextAttributes(Font::systemFont(15), gfx::Color::blackColor())));
        TextAttributes boxAttributes(Font::systemFont(15), gfx::Color::blackColor());
        boxAttributes.set(attr::kRunDelegate, box);
        text->append(*AttributedString::make(u"\uFFFC", boxAttributes));
    }
    return text;
}

TEST(TypesetRunTest, RunsViewTheirOwnStretchOfTheLineAndOutliveIt) {
    auto text = runTestText();
    std::vector<TypesetRunPtr> kept;
    std::vector<RunValues> expected;
    {
        auto setter = Framesetter::create(*text);
        auto line = setter->line({0, text->length()});
        ASSERT_TRUE(line);
        ASSERT_GE(line->runs().size(), 24u);
        // The runs tile the line: glyph counts add up, string ranges follow on,
        // each run's view starts at its own x and sums its own advances.
        std::size_t glyphs = 0, next = 0;
        double pen = 0;
        for (const auto& run : line->runs()) {
            EXPECT_EQ(run->stringRange().location, next);
            next = run->stringRange().end();
            glyphs += run->glyphCount();
            EXPECT_EQ(run->glyphs().size(), run->glyphCount());
            EXPECT_NEAR(run->x(), pen, 1e-9);
            double width = 0;
            for (const auto& advance : run->advances()) width += advance.width;
            EXPECT_NEAR(run->width(), width, 1e-9);
            pen += run->width();
            for (std::size_t index : run->stringIndices()) {
                EXPECT_GE(index, run->stringRange().location);
                EXPECT_LT(index, run->stringRange().end());
            }
            // A copy out of a range reads the same values as the view.
            std::vector<gfx::Point> copied(run->glyphCount());
            EXPECT_EQ(run->getPositions({}, copied.data()), run->glyphCount());
            EXPECT_EQ(copied, valuesOf(run->positions()));
            expected.push_back(valuesOfRun(*run));
        }
        EXPECT_EQ(glyphs, line->glyphCount());
        EXPECT_EQ(next, text->length());
        kept = line->runs();
    }
    // The line and its framesetter are gone; the runs keep their block.
    ASSERT_EQ(kept.size(), expected.size());
    for (std::size_t r = 0; r < kept.size(); ++r) EXPECT_EQ(valuesOfRun(*kept[r]), expected[r]) << "run " << r;
}

TEST(TypesetRunTest, TruncatedLinesCarryTheGlyphsTheyKeep) {
    auto text = runTestText();
    auto line = Framesetter::create(*text)->line({0, text->length()});
    ASSERT_TRUE(line);
    auto token = TypesetLine::create(*AttributedString::make(u"\u2026", TextAttributes(Font::systemFont(15), {})));
    auto cut = line->truncated(line->width() / 2, TruncationType::End, token);
    ASSERT_TRUE(cut);
    ASSERT_GE(cut->runs().size(), 2u);
    // Every run but the token's is a run of the line, its glyphs in place.
    for (std::size_t r = 0; r + 1 < cut->runs().size(); ++r) {
        const TypesetRun& kept = *cut->runs()[r];
        const TypesetRun& source = *line->runs()[r];
        EXPECT_FALSE(kept.isTruncationToken());
        ASSERT_LE(kept.glyphCount(), source.glyphCount()) << "run " << r;
        EXPECT_EQ(valuesOf(kept.glyphs()), valuesOf(source.glyphs().first(kept.glyphCount()))) << "run " << r;
        EXPECT_EQ(valuesOf(kept.stringIndices()), valuesOf(source.stringIndices().first(kept.glyphCount())))
            << "run " << r;
        EXPECT_EQ(valuesOf(kept.positions()), valuesOf(source.positions().first(kept.glyphCount()))) << "run " << r;
    }
    const TypesetRun& tokenRun = *cut->runs().back();
    EXPECT_TRUE(tokenRun.isTruncationToken());
    EXPECT_EQ(valuesOf(tokenRun.glyphs()), valuesOf(token->runs()[0]->glyphs()));
    EXPECT_LE(cut->width(), line->width() / 2 + 1e-6);
}

} // namespace
} // namespace typeset
