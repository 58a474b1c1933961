#include "app/Tools/Text/QVTextAttribute.h"

#include <gtest/gtest.h>

#include "app/Tools/Text/QVTextArchiver.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Null.h"
#include "platform/base/String.h"
#include "platform/gfx/ColorObject.h"

namespace {

template <class T>
std::shared_ptr<T> attributeRoundTrip(const std::shared_ptr<T>& value) {
    auto data = QVTextArchiver::archivedDataWithRootObject(value);
    if (!data) return nullptr;
    return base::as<T>(QVTextUnarchiver::unarchiveObjectWithData(data));
}

TEST(QVTextAttributeTest, DefaultsAndConstructors) {
    EXPECT_EQ(QVTextDecoration().style, QVTextLineStyleSingle);
    EXPECT_EQ(QVTextBorder().lineStyle, QVTextLineStyleSingle);
    auto filled = QVTextBorder::borderWithFillColor(gfx::Color::redColor(), 3);
    EXPECT_EQ(filled->insets, (gfx::EdgeInsets{-2, 0, 0, -2}));
    EXPECT_EQ(filled->cornerRadius, 3);
    // Two borders with equal properties are different objects.
    auto other = QVTextBorder::borderWithFillColor(gfx::Color::redColor(), 3);
    EXPECT_FALSE(filled->isEqual(*other));
}

TEST(QVTextAttributeTest, CopiesKeepEveryStoredField) {
    auto shadow = QVTextShadow::shadowWithColor(gfx::Color::blackColor(), {1, 2}, 3);
    shadow->blendMode = gfx::BlendMode::Multiply;
    shadow->subShadow = QVTextShadow::shadowWithColor(gfx::Color::redColor(), {0, 1}, 1);
    auto copy = shadow->copyShadow();
    ASSERT_TRUE(copy->subShadow);
    EXPECT_NE(copy->subShadow, shadow->subShadow);
    EXPECT_EQ(copy->subShadow->color, gfx::Color::redColor());
    EXPECT_EQ(copy->blendMode, gfx::BlendMode::Multiply);

    auto decoration = QVTextDecoration::decorationWithStyle(QVTextLineStyleDouble, 2.0, gfx::Color::blueColor());
    decoration->shadow = shadow;
    auto decorationCopy = base::as<QVTextDecoration>(decoration->copy());
    ASSERT_TRUE(decorationCopy->shadow);
    EXPECT_EQ(decorationCopy->shadow->offset, (gfx::Size{1, 2}));

    auto attachment = QVTextAttachment::attachmentWithContent(base::String::make("image"));
    attachment->contentMode = 1;
    attachment->contentInsets = {1, 2, 3, 4};
    auto attachmentCopy = base::as<QVTextAttachment>(attachment->copy());
    EXPECT_EQ(attachmentCopy->contentMode, 1);
    EXPECT_EQ(attachmentCopy->contentInsets, (gfx::EdgeInsets{1, 2, 3, 4}));

    auto highlight = QVTextHighlight::highlightWithAttributes(base::Dictionary::make());
    highlight->userInfo = base::Dictionary::make({{"uid", base::String::make("7")}});
    highlight->tapAction = [](ui::View*, const std::shared_ptr<typeset::AttributedString>&, base::Range, gfx::Rect) {};
    auto filled = QVTextBorder::borderWithFillColor(gfx::Color::redColor(), 3);
    highlight->setBorder(filled);
    auto highlightCopy = base::as<QVTextHighlight>(highlight->copy());
    EXPECT_FALSE(highlightCopy->userInfo);
    EXPECT_FALSE(highlightCopy->tapAction);
    EXPECT_EQ(highlightCopy->attributes()->objectForKey("QVTextBorder"), filled);
    EXPECT_NE(highlightCopy->attributes(), highlight->attributes());
}

TEST(QVTextAttributeTest, ArchivesKeepEveryStoredField) {
    auto shadow = QVTextShadow::shadowWithColor(gfx::Color(0.5, 0.25, 0, 0.5), {1, -2}, 0.1);
    shadow->blendMode = gfx::BlendMode::Screen;
    shadow->subShadow = QVTextShadow::shadowWithColor(gfx::Color::redColor(), {0, 1}, 1);
    auto decodedShadow = attributeRoundTrip(shadow);
    ASSERT_TRUE(decodedShadow);
    EXPECT_EQ(decodedShadow->radius, static_cast<double>(0.1f));
    EXPECT_EQ(decodedShadow->offset, (gfx::Size{1, -2}));
    EXPECT_EQ(decodedShadow->blendMode, gfx::BlendMode::Screen);
    EXPECT_EQ(decodedShadow->color, gfx::Color(0.5, 0.25, 0, 0.5));
    ASSERT_TRUE(decodedShadow->subShadow);

    auto border = QVTextBorder::borderWithLineStyle(QVTextLineStyleDouble | QVTextLineStylePatternDot, 1.5,
                                                    gfx::Color::blueColor());
    border->lineJoin = 1;
    border->shadow = shadow;
    border->fillColor = gfx::Color::greenColor();
    auto decodedBorder = attributeRoundTrip(border);
    ASSERT_TRUE(decodedBorder);
    EXPECT_EQ(decodedBorder->lineJoin, 1);
    EXPECT_EQ(decodedBorder->lineStyle, QVTextLineStyleDouble | QVTextLineStylePatternDot);
    EXPECT_EQ(decodedBorder->strokeWidth, 1.5);
    EXPECT_EQ(decodedBorder->fillColor, gfx::Color::greenColor());
    ASSERT_TRUE(decodedBorder->shadow);

    auto decoration = QVTextDecoration::decorationWithStyle(QVTextLineStyleThick, 2.0, std::nullopt);
    decoration->shadow = shadow;
    auto decodedDecoration = attributeRoundTrip(decoration);
    ASSERT_TRUE(decodedDecoration && decodedDecoration->shadow);
    EXPECT_EQ(decodedDecoration->width, 2.0);
    EXPECT_FALSE(decodedDecoration->color);

    auto attachment = QVTextAttachment::attachmentWithContent(base::String::make("x"));
    attachment->contentMode = 2;
    attachment->contentInsets = {1, 2, 3, 4};
    auto decodedAttachment = attributeRoundTrip(attachment);
    ASSERT_TRUE(decodedAttachment);
    EXPECT_EQ(decodedAttachment->contentMode, 2);
    EXPECT_EQ(decodedAttachment->contentInsets, (gfx::EdgeInsets{1, 2, 3, 4}));

    auto backed = attributeRoundTrip(QVTextBackedString::stringWithString("[微笑]"));
    ASSERT_TRUE(backed);
    EXPECT_EQ(backed->string, std::optional<std::string>("[微笑]"));
    EXPECT_TRUE(attributeRoundTrip(QVTextBinding::bindingWithDeleteConfirm(true))->deleteConfirm);
}

TEST(QVTextAttributeTest, HighlightSettersWriteNullForNothing) {
    auto immutable = base::Dictionary::make({{"a", base::String::make("b")}});
    auto highlight = QVTextHighlight::highlightWithAttributes(immutable);
    highlight->setTextAttribute("QVTextUnderline", nullptr);
    highlight->setColor(std::nullopt);
    EXPECT_TRUE(base::is<base::Null>(highlight->attributes()->objectForKey("CTForegroundColor")));
    EXPECT_TRUE(base::is<base::Null>(highlight->attributes()->objectForKey("NSColor")));
    highlight->setColor(gfx::Color::redColor());
    highlight->setShadow(nullptr);
    EXPECT_TRUE(base::is<base::Null>(highlight->attributes()->objectForKey("QVTextUnderline")));
    EXPECT_TRUE(base::is<base::Null>(highlight->attributes()->objectForKey("QVTextShadow")));
    EXPECT_TRUE(highlight->attributes()->objectForKey("a"));

    auto border = QVTextBorder::borderWithFillColor(gfx::Color::redColor(), 2);
    highlight->setBorder(border);
    highlight->userInfo = base::Dictionary::make();
    auto decoded = attributeRoundTrip(highlight);
    ASSERT_TRUE(decoded && decoded->attributes());
    EXPECT_FALSE(decoded->userInfo);
    EXPECT_TRUE(base::as<QVTextBorder>(decoded->attributes()->objectForKey("QVTextBorder")));
    EXPECT_TRUE(base::is<base::Null>(decoded->attributes()->objectForKey("QVTextShadow")));
    // Colours inside come back as colour objects.
    EXPECT_TRUE(decoded->attributes()->objectForKey("CTForegroundColor")->isEqual(*gfx::ColorObject::make(gfx::Color::redColor())));
}

} // namespace
