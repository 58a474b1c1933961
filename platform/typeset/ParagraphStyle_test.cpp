#include "platform/typeset/ParagraphStyle.h"

#include <cmath>
#include <gtest/gtest.h>

namespace typeset {
namespace {

using Setting = TypesetParagraphStyle::Specifier;

TEST(ParagraphStyleTest, TypesetFormAnswersNotPresentPerSetting) {
    TypesetParagraphStyle style({{Setting::LineSpacing, 4, {}},
                                 {Setting::Alignment, static_cast<double>(TextAlignment::Center), {}},
                                 {Setting::BaseWritingDirection, -1, {}},
                                 {Setting::TabStops, 0, {{TextAlignment::Left, 10, nullptr}, {TextAlignment::Right, 90, nullptr}}}});
    EXPECT_EQ(style.settingCount(), 4);

    double spacing = 0;
    EXPECT_TRUE(style.getValue(Setting::LineSpacing, 8, &spacing));
    EXPECT_EQ(spacing, 4);
    EXPECT_FALSE(style.getValue(Setting::LineSpacing, 1, &spacing));  // wrong byte width
    double indent = 7;
    EXPECT_FALSE(style.getValue(Setting::HeadIndent, 8, &indent));    // not present
    EXPECT_EQ(indent, 7);

    std::uint8_t alignment = 0;
    EXPECT_TRUE(style.getValue(Setting::Alignment, 1, &alignment));
    EXPECT_EQ(alignment, 2);
    std::int8_t direction = 0;
    EXPECT_TRUE(style.getValue(Setting::BaseWritingDirection, 1, &direction));
    EXPECT_EQ(direction, -1);
    ASSERT_TRUE(style.tabStops());
    EXPECT_EQ(style.tabStops()->size(), 2u);
    EXPECT_EQ((*style.tabStops())[1].location, 90);

    auto resolved = ResolvedParagraph::from(&style);
    EXPECT_EQ(resolved.alignment, TextAlignment::Center);
    EXPECT_EQ(resolved.lineSpacing, 4);
    EXPECT_EQ(resolved.headIndent, 0);
    EXPECT_EQ(resolved.baseWritingDirection, WritingDirection::Natural);
}

TEST(ParagraphStyleTest, OutOfRangeSettingsReadAsSaneValues) {
    TypesetParagraphStyle style({{Setting::Alignment, 1e300, {}},
                                 {Setting::LineBreakMode, std::nan(""), {}},
                                 {Setting::BaseWritingDirection, -1e9, {}}});
    std::uint8_t alignment = 7;
    EXPECT_TRUE(style.getValue(Setting::Alignment, 1, &alignment));
    EXPECT_EQ(alignment, 255);
    std::int8_t direction = 0;
    EXPECT_TRUE(style.getValue(Setting::BaseWritingDirection, 1, &direction));
    EXPECT_EQ(direction, -128);
    auto resolved = ResolvedParagraph::from(&style);
    EXPECT_EQ(resolved.alignment, TextAlignment::Natural);
    EXPECT_EQ(resolved.lineBreakMode, LineBreakMode::WordWrap);
    EXPECT_EQ(resolved.baseWritingDirection, WritingDirection::Natural);
}

TEST(ParagraphStyleTest, InterfaceFormComparesByValueAndCopiesApart) {
    auto style = ParagraphStyle::make();
    EXPECT_EQ(style->tabStops.size(), 12u);
    EXPECT_TRUE(style->isEqual(*ParagraphStyle::defaultStyle()));
    auto copy = std::dynamic_pointer_cast<ParagraphStyle>(style->copy());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, style);
    copy->lineSpacing = 3;
    EXPECT_FALSE(copy->isEqual(*style));
    EXPECT_EQ(style->lineSpacing, 0);
    EXPECT_EQ(alignmentFromInterfaceAlignment(interfaceAlignmentFromAlignment(TextAlignment::Right)), TextAlignment::Right);
    EXPECT_EQ(interfaceAlignmentFromAlignment(TextAlignment::Center), 1);
}

} // namespace
} // namespace typeset
