#include <gtest/gtest.h>

#include "app/Tools/ControlFormat.h"
#include "platform/base/Number.h"
#include "platform/gfx/ColorObject.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"

namespace {

TEST(ControlFormatTextTest, AttributedStringsFollowACopiedPrefix) {
    auto prefix = ControlFormat::createAttrStrWithString("价格：", 12, gfx::Color::grayColor());
    auto price = ControlFormat::createAttrStrWithString("99", 18, gfx::Color::redColor(), prefix);
    EXPECT_EQ(price->string(), "价格：99");
    EXPECT_EQ(prefix->string(), "价格：");  // the prefix itself is untouched
    EXPECT_NE(price.get(), prefix.get());
    auto head = price->attributesAt(0);
    auto tail = price->attributesAt(3);
    ASSERT_TRUE(head && tail);
    EXPECT_EQ(head->font(), typeset::Font::systemFont(12));
    EXPECT_EQ(head->foregroundColor(), gfx::Color::grayColor());
    EXPECT_EQ(tail->font(), typeset::Font::systemFont(18));
    EXPECT_EQ(tail->foregroundColor(), gfx::Color::redColor());

    typeset::TextAttributes plain;
    plain.setFont(typeset::Font::systemFont(9));
    EXPECT_EQ(ControlFormat::createAttrStrWithString("x", plain)->attributesAt(0)->font(), typeset::Font::systemFont(9));

    auto pair = ControlFormat::getAttributedStringWithFirstStr("1234", 20, gfx::Color::blackColor(), " 金币", 12,
                                                               gfx::Color::blueColor());
    EXPECT_EQ(pair->string(), "1234 金币");
    EXPECT_EQ(pair->attributesAt(4)->foregroundColor(), gfx::Color::blueColor());
    EXPECT_EQ(pair->attributesAt(0)->font()->pointSize(), 20);
}

TEST(ControlFormatTextTest, DeleteLineStrikesTheWholeTextInLightGrey) {
    auto struck = ControlFormat::getDeleteLineLableWithStr("原价 188");
    base::Range range;
    auto style = std::dynamic_pointer_cast<const base::Number>(struck->attribute(typeset::attr::kStrikethroughStyle, 0, &range));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->intValue(), 1);
    EXPECT_EQ(range.location, 0u);
    EXPECT_EQ(range.length, struck->length());
    auto color = std::dynamic_pointer_cast<const gfx::ColorObject>(struck->attribute(typeset::attr::kStrikethroughColor, 0));
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->color(), gfx::Color::lightGrayColor());
}

TEST(ControlFormatTextTest, MeasuresWrapAndLineSpacingAddsHeight) {
    std::string text = "客服电话 400-820-8820，工作日九点到十八点，周末休息。";
    auto oneLine = ControlFormat::currentSize("短", 15, 300);
    EXPECT_GT(oneLine.height, 15);
    EXPECT_LT(oneLine.height, 30);
    auto wrapped = ControlFormat::currentSize(text, 15, 120);
    EXPECT_LE(wrapped.width, 120);
    EXPECT_GT(wrapped.height, 2 * oneLine.height);
    auto spaced = ControlFormat::currentSizeWithParagraph(text, 15, 120, 8);
    auto unspaced = ControlFormat::currentSizeWithParagraph(text, 15, 120, 0);
    EXPECT_GT(spaced.height, unspaced.height + 8);
    EXPECT_EQ(ControlFormat::currentSizeWithParagraph("", 15, 120, 8), gfx::Size());
}

} // namespace
