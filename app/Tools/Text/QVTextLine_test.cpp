#include "app/Tools/Text/QVTextLine.h"

#include <gtest/gtest.h>

#include <map>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TypesetLine.h"
#include "platform/typeset/TypesetRun.h"

namespace {

TEST(QVTextLineTest, BoundsFollowThePositionAndTheForm) {
    auto horizontal = QVTextLine::lineWithMetrics({10, 30}, false, 12, 4, 100, 2);
    EXPECT_EQ(horizontal->bounds(), (gfx::Rect{12, 18, 100, 16}));
    auto vertical = QVTextLine::lineWithMetrics({200, 10}, true, 12, 4, 100, 2);
    EXPECT_EQ(vertical->bounds(), (gfx::Rect{196, 12, 16, 100}));
    vertical->setPosition({100, 10});
    EXPECT_EQ(vertical->bounds().origin.x, 96);
    EXPECT_TRUE(horizontal->attachments().empty());
    EXPECT_FALSE(QVTextLine::lineWithCTLine(nullptr, {}, false));
}

TEST(QVTextLineTest, UprightAndShiftSets) {
    struct Case {
        char32_t c;
        bool upright, shift;
    };
    for (Case c : {Case{U'汉', true, false}, Case{U'，', true, true}, Case{U'。', true, true}, Case{U'〈', false, false},
                   Case{U'】', false, false}, Case{U'a', false, false}, Case{0x3E15, true, false}, Case{0x3E16, false, false},
                   Case{0x1F600, true, false}}) {
        EXPECT_EQ(QVTextVerticalFormUprightCharacter(c.c), c.upright) << std::hex << static_cast<unsigned>(c.c);
        EXPECT_EQ(QVTextVerticalFormShiftCharacter(c.c), c.shift) << std::hex << static_cast<unsigned>(c.c);
    }
}

TEST(QVTextLineTest, VerticalDrawModesByCharacter) {
    auto text = typeset::AttributedString::make("汉字abc字，〈😀");
    QVTextSetFont(*text, typeset::Font::systemFont(16), QVTextRangeOfAll(*text));
    auto container = QVTextContainer::containerWithSize({100, 400});
    container->setVerticalForm(true);
    auto layout = QVTextLayout::layoutWithContainer(container, text);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->lines().size(), 1u);
    const QVTextLine& line = *layout->lines()[0];
    const auto& runs = line.CTLine()->runs();
    ASSERT_EQ(line.verticalRotateRange.size(), runs.size());
    std::map<std::size_t, QVTextRunGlyphDrawMode> modes;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        std::size_t covered = 0;
        for (const auto& group : line.verticalRotateRange[r]) {
            EXPECT_EQ(group.glyphRangeInRun.location, covered);  // groups cover the run in order
            covered = group.glyphRangeInRun.end();
            for (std::size_t g = group.glyphRangeInRun.location; g < group.glyphRangeInRun.end(); ++g)
                modes[runs[r]->stringIndices()[g]] = group.drawMode;
        }
        EXPECT_EQ(covered, runs[r]->glyphCount());
    }
    const std::map<std::size_t, QVTextRunGlyphDrawMode> expected = {
        {0, QVTextRunGlyphDrawModeUpright},  {1, QVTextRunGlyphDrawModeUpright},  {2, QVTextRunGlyphDrawModeSideways},
        {3, QVTextRunGlyphDrawModeSideways}, {4, QVTextRunGlyphDrawModeSideways}, {5, QVTextRunGlyphDrawModeUpright},
        {6, QVTextRunGlyphDrawModeUprightShifted}, {7, QVTextRunGlyphDrawModeSideways}, {8, QVTextRunGlyphDrawModeUpright},
    };
    EXPECT_EQ(modes, expected);
}

} // namespace
