#include "app/Tools/Text/AttributedStringQVText.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/Tools/Text/ParagraphStyleQVAdd.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextRubyAnnotation.h"
#include "app/Tools/Text/QVTextRunDelegate.h"
#include "platform/base/Data.h"
#include "platform/base/Null.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ColorObject.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/ParagraphStyle.h"
#include "platform/typeset/RunDelegate.h"

namespace attr = typeset::attr;

namespace {

std::shared_ptr<gfx::Image> attributedTestImage() {
    gfx::Bitmap bitmap(4, 4);
    bitmap.fill(gfx::Color::redColor());
    return gfx::Image::withBitmap(std::move(bitmap), 1);
}

std::shared_ptr<const typeset::RunDelegate> attributedTestDelegateOf(const QVAttributedString& text) {
    return std::dynamic_pointer_cast<const typeset::RunDelegate>(text.attribute(attr::kRunDelegate, 0));
}

TEST(AttributedStringQVTextTest, GettersFollowTheIndexRule) {
    QVAttributedString empty;
    EXPECT_FALSE(QVTextAttributesAtIndex(empty, 0));
    EXPECT_FALSE(QVTextFontAtIndex(empty, 0));
    EXPECT_EQ(QVTextStrikethroughStyleAtIndex(empty, 0), 0);

    QVAttributedString text("ab");
    QVTextSetColor(text, gfx::Color::redColor(), {1, 1});
    EXPECT_EQ(QVTextColorAtIndex(text, 2), gfx::Color::redColor());  // the length reads the last character
    EXPECT_FALSE(QVTextColorAtIndex(text, 0));
    EXPECT_EQ(QVTextAttributeAtIndex(text, "", 1), nullptr);
    EXPECT_EQ(QVTextGlyphTransformAtIndex(text, 0), gfx::AffineTransform::identity());

    // Only the typesetter's colour: read back as a colour all the same.
    text.addAttribute(attr::kTypesetForegroundColor, gfx::ColorObject::make(gfx::Color::blueColor()), {0, 1});
    EXPECT_EQ(QVTextColorAtIndex(text, 0), gfx::Color::blueColor());

    std::shared_ptr<const typeset::ParagraphStyle> holder;
    EXPECT_EQ(QVTextEffectiveParagraphStyle(text, 0, holder).lineSpacing,
              typeset::ParagraphStyle::defaultStyle()->lineSpacing);
}

TEST(AttributedStringQVTextTest, SettersRemoveWithNothingAndWriteColoursTwice) {
    QVAttributedString text("hello");
    QVTextSetColor(text, gfx::Color::redColor(), QVTextRangeOfAll(text));
    EXPECT_TRUE(text.attribute(attr::kTypesetForegroundColor, 0));
    EXPECT_TRUE(text.attribute(attr::kForegroundColor, 0));
    QVTextSetColor(text, std::nullopt, QVTextRangeOfAll(text));
    EXPECT_FALSE(text.attribute(attr::kTypesetForegroundColor, 0));
    EXPECT_FALSE(QVTextColorAtIndex(text, 0));

    QVTextSetAttribute(text, "", base::String::make("x"), {0, 1});
    QVTextSetAttribute(text, "Custom", base::String::make("x"), {0, 1});
    QVTextSetAttribute(text, "Custom", base::Null::null(), {0, 1});
    EXPECT_FALSE(text.attribute("Custom", 0));

    typeset::TextAttributes attributes;
    attributes.setFont(typeset::Font::systemFont(15));
    attributes.set(attr::kForegroundColor, base::Null::null());
    QVTextSetAttributes(text, attributes);
    EXPECT_TRUE(QVTextFontAtIndex(text, 3));
    EXPECT_FALSE(text.attribute(attr::kForegroundColor, 3));

    QVTextSetUnderlineStyle(text, 0, {0, 5});
    EXPECT_FALSE(text.attribute(attr::kUnderlineStyle, 0));
    QVTextSetVerticalGlyphForm(text, false, {0, 5});
    EXPECT_FALSE(text.attribute(attr::kVerticalForms, 0));
    QVTextSetTextGlyphTransform(text, gfx::AffineTransform::identity(), {0, 5});
    EXPECT_FALSE(text.attribute(QVTextGlyphTransformAttributeName, 0));
    auto border = QVTextBorder::borderWithFillColor(gfx::Color::redColor(), 2);
    QVTextSetTextBackgroundBorder(text, border, {0, 5});
    EXPECT_EQ(QVTextBackgroundBorderAtIndex(text, 2), border);
}

TEST(AttributedStringQVTextTest, ParagraphSetterChangesOnlyItsRange) {
    QVAttributedString text("abcdef");
    auto shared = typeset::ParagraphStyle::make();
    shared->lineSpacing = 2;
    QVTextSetParagraphStyle(text, shared, QVTextRangeOfAll(text));
    QVTextSetLineSpacing(text, 8, {3, 3});
    EXPECT_EQ(shared->lineSpacing, 2);  // the caller's object stays as it was
    EXPECT_EQ(QVTextParagraphStyleAtIndex(text, 0)->lineSpacing, 2);
    EXPECT_EQ(QVTextParagraphStyleAtIndex(text, 4)->lineSpacing, 8);

    QVAttributedString plain("abc");
    QVTextSetAlignment(plain, typeset::interfaceAlignmentFromAlignment(typeset::ParagraphStyle::defaultStyle()->alignment),
                       QVTextRangeOfAll(plain));
    EXPECT_FALSE(plain.attribute(attr::kParagraphStyle, 0));  // already the default: no style added
    QVTextSetParagraphSpacingBefore(plain, 5, QVTextRangeOfAll(plain));
    EXPECT_EQ(QVTextParagraphStyleAtIndex(plain, 1)->paragraphSpacingBefore, 5);
    EXPECT_EQ(QVTextParagraphStyleAtIndex(plain, 1)->paragraphSpacing, 0);
}

TEST(AttributedStringQVTextTest, InsertingBesideAnAttachmentDoesNotSpreadIt) {
    QVAttributedString text("ab");
    QVTextSetFont(text, typeset::Font::systemFont(15), QVTextRangeOfAll(text));
    QVTextSetColor(text, gfx::Color::redColor(), QVTextRangeOfAll(text));
    auto emoticon = QVTextAttachmentStringWithEmojiImage(attributedTestImage(), 20);
    QVTextSetFont(*emoticon, typeset::Font::systemFont(15), QVTextRangeOfAll(*emoticon));
    QVTextSetColor(*emoticon, gfx::Color::redColor(), QVTextRangeOfAll(*emoticon));
    QVTextSetTextBackedString(*emoticon, QVTextBackedString::stringWithString("[微笑]"), {0, 1});
    text.append(*emoticon);
    QVTextInsertString(text, "cd", text.length());
    QVTextAppendString(text, "e");
    ASSERT_EQ(text.length(), 6u);
    for (std::size_t i = 3; i < 6; ++i) {
        EXPECT_TRUE(QVTextFontAtIndex(text, i));
        EXPECT_EQ(QVTextColorAtIndex(text, i), gfx::Color::redColor());
        EXPECT_FALSE(text.attribute(QVTextAttachmentAttributeName, i));
        EXPECT_FALSE(text.attribute(QVTextBackedStringAttributeName, i));
        EXPECT_FALSE(text.attribute(attr::kRunDelegate, i));
    }
    EXPECT_TRUE(text.attribute(QVTextAttachmentAttributeName, 2));
    EXPECT_EQ(QVTextPlainTextForRange(text, QVTextRangeOfAll(text)), std::optional<std::string>("ab[微笑]cde"));
    EXPECT_EQ(QVTextPlainTextForRange(text, {2, 0}), std::optional<std::string>(""));
    EXPECT_FALSE(QVTextPlainTextForRange(text, {5, 3}));
    EXPECT_EQ(QVTextAllDiscontinuousAttributeKeys().size(), 7u);
}

TEST(AttributedStringQVTextTest, EmoticonBoxesGrowByTiers) {
    struct Case {
        double size, ascent, descent, width, top;
    };
    for (Case c : {Case{14, 17.5, 5.46875, 19, 3.535}, Case{20, 22, 6.875, 23.5, 3.55}, Case{30, 30, 9.375, 31.5, 3.825}}) {
        auto image = attributedTestImage();
        auto text = QVTextAttachmentStringWithEmojiImage(image, c.size);
        ASSERT_TRUE(text);
        ASSERT_EQ(text->utf16(), std::u16string(QVTextAttachmentPlaceholder));
        auto delegate = attributedTestDelegateOf(*text);
        ASSERT_TRUE(delegate);
        EXPECT_DOUBLE_EQ(delegate->ascent(), c.ascent);
        EXPECT_DOUBLE_EQ(delegate->descent(), c.descent);
        EXPECT_DOUBLE_EQ(delegate->width(), c.width);
        auto attachment = std::dynamic_pointer_cast<const QVTextAttachment>(text->attribute(QVTextAttachmentAttributeName, 0));
        ASSERT_TRUE(attachment);
        EXPECT_EQ(attachment->content, image);
        EXPECT_NEAR(attachment->contentInsets.top, c.top, 1e-9);
    }
    EXPECT_FALSE(QVTextAttachmentStringWithEmojiImage(attributedTestImage(), 0));
    EXPECT_FALSE(QVTextAttachmentStringWithEmojiImage(nullptr, 20));
}

// Emoticons of one font size share their box's delegate; each keeps an
// attachment of its own.
TEST(AttributedStringQVTextTest, EmoticonsOfOneSizeShareTheirDelegate) {
    auto first = QVTextAttachmentStringWithEmojiImage(attributedTestImage(), 20);
    auto second = QVTextAttachmentStringWithEmojiImage(attributedTestImage(), 20);
    auto other = QVTextAttachmentStringWithEmojiImage(attributedTestImage(), 14);
    auto third = QVTextAttachmentStringWithEmojiImage(attributedTestImage(), 20);
    ASSERT_TRUE(first && second && other && third);
    EXPECT_EQ(first->attribute(attr::kRunDelegate, 0), second->attribute(attr::kRunDelegate, 0));
    EXPECT_EQ(first->attribute(attr::kRunDelegate, 0), third->attribute(attr::kRunDelegate, 0));
    EXPECT_NE(first->attribute(attr::kRunDelegate, 0), other->attribute(attr::kRunDelegate, 0));
    EXPECT_DOUBLE_EQ(attributedTestDelegateOf(*other)->width(), 19);
    EXPECT_DOUBLE_EQ(attributedTestDelegateOf(*third)->width(), 23.5);
    EXPECT_NE(first->attribute(QVTextAttachmentAttributeName, 0), second->attribute(QVTextAttachmentAttributeName, 0));
    // The delegate keeps its metrics as a payload an archive can read.
    auto payload = std::dynamic_pointer_cast<const QVTextRunDelegate>(attributedTestDelegateOf(*first)->payload());
    ASSERT_TRUE(payload);
    EXPECT_DOUBLE_EQ(payload->ascent, 22);
}

TEST(AttributedStringQVTextTest, FontAlignedBoxes) {
    struct Case {
        double height;
        QVTextVerticalAlignment alignment;
        double ascent, descent;
    };
    for (Case c : {Case{20, QVTextVerticalAlignmentTop, 12, 8}, Case{20, QVTextVerticalAlignmentCenter, 14.5, 5.5},
                   Case{20, QVTextVerticalAlignmentBottom, 17, 3}, Case{10, QVTextVerticalAlignmentTop, 10, 0},
                   Case{20, 7, 20, 0}}) {
        QVTextBoxMetrics box = QVTextAlignedBoxMetrics(c.height, 12, -3, c.alignment);
        EXPECT_DOUBLE_EQ(box.ascent, c.ascent) << c.alignment;
        EXPECT_DOUBLE_EQ(box.descent, c.descent) << c.alignment;
    }
}

TEST(AttributedStringQVTextTest, InspectionsOfWholeStrings) {
    QVAttributedString text("abcd");
    QVTextSetFont(text, typeset::Font::systemFont(12), QVTextRangeOfAll(text));
    EXPECT_TRUE(QVTextIsSharedAttributesInAllRange(text));
    QVTextSetColor(text, gfx::Color::redColor(), QVTextRangeOfAll(text));
    EXPECT_TRUE(QVTextCanDrawWithUIKit(text));
    QVTextSetColor(text, gfx::Color::blueColor(), {2, 2});
    EXPECT_FALSE(QVTextIsSharedAttributesInAllRange(text));
    QVTextSetTextHighlight(text, QVTextHighlight::highlightWithAttributes(nullptr), {0, 1});
    EXPECT_FALSE(QVTextCanDrawWithUIKit(text));
    EXPECT_FALSE(QVTextCanDrawWithUIKit(*QVTextAttachmentStringWithEmojiImage(attributedTestImage(), 12)));
}

TEST(AttributedStringQVTextTest, JoinedFamiliesGetTheClearColour) {
    QVAttributedString family(u"a\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466b");
    QVTextSetClearColorToJoinedEmoji(family);
    EXPECT_FALSE(QVTextColorAtIndex(family, 0));
    EXPECT_EQ(QVTextColorAtIndex(family, 1), gfx::Color::clearColor());
    EXPECT_EQ(QVTextColorAtIndex(family, 11), gfx::Color::clearColor());
    EXPECT_FALSE(QVTextColorAtIndex(family, 12));
    QVAttributedString other(u"xx\U0001F469\u200D\U0001F4BBxxxx");
    QVTextSetClearColorToJoinedEmoji(other);
    EXPECT_FALSE(QVTextColorAtIndex(other, 2));
}

TEST(AttributedStringQVTextTest, BridgesKeepTheirSettings) {
    auto delegate = std::make_shared<QVTextRunDelegate>();
    delegate->ascent = 17.5;
    auto made = delegate->CTRunDelegate();
    delegate->ascent = 30;
    EXPECT_EQ(made->ascent(), 17.5);  // the created delegate keeps its own copy

    QVTextRubyAnnotation ruby;
    EXPECT_EQ(ruby.sizeFactor, 0.5);
    ruby.alignment = 2;
    ruby.textBefore = "zhù";
    ruby.textInline = "yīn";
    auto back = QVTextRubyAnnotation::rubyWithCTRubyRef(ruby.CTRubyAnnotation().get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->alignment, 2);
    EXPECT_EQ(back->textBefore, ruby.textBefore);
    EXPECT_EQ(back->textInline, ruby.textInline);
    EXPECT_FALSE(back->textAfter);
    EXPECT_FALSE(QVTextRubyAnnotation::rubyWithCTRubyRef(nullptr));

    typeset::ParagraphStyle style;
    style.lineSpacing = 4;
    style.alignment = typeset::TextAlignment::Center;
    style.headIndent = 10;
    style.tabStops = {{typeset::TextAlignment::Left, 20, nullptr}, {typeset::TextAlignment::Right, 60, nullptr}};
    auto ct = CTStyle(style);
    auto again = styleWithCTStyle(ct.get());
    EXPECT_EQ(again->lineSpacing, 4);
    EXPECT_EQ(again->alignment, typeset::TextAlignment::Center);
    EXPECT_EQ(again->headIndent, 10);
    EXPECT_EQ(again->tabStops, style.tabStops);
    style.tabStops.clear();
    EXPECT_EQ(CTStyle(style)->settingCount(), 13);
    EXPECT_FALSE(styleWithCTStyle(nullptr));
}

TEST(AttributedStringQVTextTest, RichTextSurvivesArchiving) {
    QVAttributedString text("你好");
    QVTextSetColor(text, gfx::Color::redColor(), QVTextRangeOfAll(text));
    auto emoticon = QVTextAttachmentStringWithEmojiImage(attributedTestImage(), 20);
    QVTextSetTextBackedString(*emoticon, QVTextBackedString::stringWithString("[微笑]"), {0, 1});
    text.append(*emoticon);
    auto ruby = std::make_shared<QVTextRubyAnnotation>();
    ruby->textBefore = "nǐ";
    QVTextSetRubyAnnotation(text, ruby->CTRubyAnnotation(), {0, 1});

    auto data = QVTextArchiveToData(text);
    ASSERT_TRUE(data);
    auto decoded = QVTextUnarchiveFromData(data);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->utf16(), text.utf16());
    EXPECT_TRUE(std::dynamic_pointer_cast<const gfx::ColorObject>(decoded->attribute(attr::kTypesetForegroundColor, 0)));
    EXPECT_EQ(QVTextColorAtIndex(*decoded, 0), gfx::Color::redColor());
    auto delegate = attributedTestDelegateOf(*decoded->attributedSubstring({2, 1}));
    ASSERT_TRUE(delegate);
    EXPECT_EQ(delegate->ascent(), 22);
    EXPECT_EQ(delegate->descent(), 6.875);
    EXPECT_EQ(delegate->width(), 23.5);
    auto attachment = std::dynamic_pointer_cast<const QVTextAttachment>(decoded->attribute(QVTextAttachmentAttributeName, 2));
    ASSERT_TRUE(attachment);
    EXPECT_TRUE(std::dynamic_pointer_cast<gfx::Image>(attachment->content));
    EXPECT_NEAR(attachment->contentInsets.top, 3.55, 1e-9);
    EXPECT_EQ(QVTextPlainTextForRange(*decoded, QVTextRangeOfAll(*decoded)), std::optional<std::string>("你好[微笑]"));
    auto decodedRuby = std::dynamic_pointer_cast<const typeset::RubyAnnotation>(decoded->attribute(attr::kRubyAnnotation, 0));
    ASSERT_TRUE(decodedRuby);
    EXPECT_EQ(QVTextRubyAnnotation::rubyWithCTRubyRef(decodedRuby.get())->textBefore, ruby->textBefore);

    EXPECT_FALSE(QVTextUnarchiveFromData(base::Data::make(std::string_view())));
    EXPECT_FALSE(QVTextUnarchiveFromData(base::Data::make(std::string_view("not an archive"))));
}

TEST(AttributedStringQVTextTest, EffectSlantStretchAndDirectionGoInAndComeOut) {
    QVAttributedString text("abc");
    QVTextSetTextEffect(text, "_UIKitNewLetterpressStyle", {0, 2});
    QVTextSetObliqueness(text, 0.25, {1, 2});
    QVTextSetExpansion(text, -0.5, {2, 1});
    QVTextSetWritingDirection(text, std::vector<std::int64_t>{0, 3}, {0, 3});

    struct Case {
        std::size_t index;
        std::optional<std::string> effect;
        std::optional<double> obliqueness, expansion;
    };
    // The length reads the last character.
    for (const Case& c : {Case{0, "_UIKitNewLetterpressStyle", {}, {}}, Case{1, "_UIKitNewLetterpressStyle", 0.25, {}},
                          Case{2, {}, 0.25, -0.5}, Case{3, {}, 0.25, -0.5}}) {
        EXPECT_EQ(QVTextTextEffectAtIndex(text, c.index), c.effect) << c.index;
        EXPECT_EQ(QVTextObliquenessAtIndex(text, c.index), c.obliqueness) << c.index;
        EXPECT_EQ(QVTextExpansionAtIndex(text, c.index), c.expansion) << c.index;
        EXPECT_EQ(QVTextWritingDirectionAtIndex(text, c.index), (std::vector<std::int64_t>{0, 3})) << c.index;
    }
    // Stored under the platform's names, where the typesetter finds the direction.
    EXPECT_TRUE(text.attribute("NSTextEffect", 0));
    EXPECT_TRUE(text.attribute("NSObliqueness", 1));
    EXPECT_TRUE(text.attribute("NSExpansion", 2));
    EXPECT_TRUE(text.attribute(attr::kWritingDirection, 0));

    // Nothing removes each of them.
    QVTextSetTextEffect(text, std::nullopt, QVTextRangeOfAll(text));
    QVTextSetObliqueness(text, std::nullopt, QVTextRangeOfAll(text));
    QVTextSetExpansion(text, std::nullopt, QVTextRangeOfAll(text));
    QVTextSetWritingDirection(text, std::nullopt, QVTextRangeOfAll(text));
    EXPECT_TRUE(text.runs().size() == 1 && text.runs()[0].attributes.empty());
    EXPECT_FALSE(QVTextObliquenessAtIndex(QVAttributedString(), 0));
    EXPECT_FALSE(QVTextWritingDirectionAtIndex(QVAttributedString(), 0));
}

TEST(AttributedStringQVTextTest, DirectionHyphenationAndTabStopsChangeOnlyTheirRange) {
    const std::vector<typeset::TextTab> tabs = {{typeset::TextAlignment::Left, 40, nullptr},
                                                {typeset::TextAlignment::Right, 120, nullptr}};
    struct Case {
        const char* what;
        std::function<void(QVAttributedString&, base::Range)> set;
        std::function<bool(const typeset::ParagraphStyle&)> isSet;
        std::function<void(QVAttributedString&, base::Range)> setDefault;
    };
    const std::vector<Case> cases = {
        {"base writing direction", [](auto& t, auto r) { QVTextSetBaseWritingDirection(t, 1, r); },
         [](const auto& s) { return s.baseWritingDirection == typeset::WritingDirection::RightToLeft; },
         [](auto& t, auto r) { QVTextSetBaseWritingDirection(t, -1, r); }},
        {"hyphenation factor", [](auto& t, auto r) { QVTextSetHyphenationFactor(t, 0.75f, r); },
         [](const auto& s) { return s.hyphenationFactor == 0.75f; },
         [](auto& t, auto r) { QVTextSetHyphenationFactor(t, 0, r); }},
        {"tab stops", [&tabs](auto& t, auto r) { QVTextSetTabStops(t, tabs, r); },
         [&tabs](const auto& s) { return s.tabStops == tabs; },
         [](auto& t, auto r) { QVTextSetTabStops(t, typeset::ParagraphStyle::defaultTabStops(), r); }},
    };
    for (const auto& c : cases) {
        QVAttributedString text("abcdef");
        auto shared = typeset::ParagraphStyle::make();
        shared->lineSpacing = 2;
        QVTextSetParagraphStyle(text, shared, QVTextRangeOfAll(text));
        c.set(text, {3, 3});
        EXPECT_FALSE(c.isSet(*shared)) << c.what;  // the caller's object stays as it was
        EXPECT_FALSE(c.isSet(*QVTextParagraphStyleAtIndex(text, 0))) << c.what;
        EXPECT_TRUE(c.isSet(*QVTextParagraphStyleAtIndex(text, 4))) << c.what;
        EXPECT_EQ(QVTextParagraphStyleAtIndex(text, 4)->lineSpacing, 2) << c.what;
        std::shared_ptr<const typeset::ParagraphStyle> holder;
        EXPECT_TRUE(c.isSet(QVTextEffectiveParagraphStyle(text, 6, holder))) << c.what;

        QVAttributedString plain("abc");
        c.setDefault(plain, QVTextRangeOfAll(plain));
        EXPECT_FALSE(plain.attribute(attr::kParagraphStyle, 0)) << c.what;  // already the default: no style added
        c.set(plain, {1, 1});
        EXPECT_TRUE(c.isSet(*QVTextParagraphStyleAtIndex(plain, 1))) << c.what;
        EXPECT_FALSE(plain.attribute(attr::kParagraphStyle, 2)) << c.what;
    }
    // Out of range: natural.
    QVAttributedString odd("x");
    QVTextSetBaseWritingDirection(odd, 1, {0, 1});
    QVTextSetBaseWritingDirection(odd, 7, {0, 1});
    EXPECT_EQ(QVTextParagraphStyleAtIndex(odd, 0)->baseWritingDirection, typeset::WritingDirection::Natural);
}

TEST(AttributedStringQVTextTest, EffectsDirectionsAndParagraphSettingsSurviveArchiving) {
    QVAttributedString text("abc");
    QVTextSetTextEffect(text, "_UIKitNewLetterpressStyle", {0, 1});
    QVTextSetObliqueness(text, 0.25, {1, 1});
    QVTextSetExpansion(text, 0.5, {2, 1});
    QVTextSetWritingDirection(text, std::vector<std::int64_t>{1}, {0, 3});
    QVTextSetHyphenationFactor(text, 0.5f, {0, 3});
    QVTextSetTabStops(text, {{typeset::TextAlignment::Center, 64, nullptr}}, {0, 3});
    QVTextSetBaseWritingDirection(text, 0, {0, 3});

    auto back = QVTextUnarchiveFromData(QVTextArchiveToData(text));
    ASSERT_TRUE(back);
    EXPECT_EQ(QVTextTextEffectAtIndex(*back, 0), std::optional<std::string>("_UIKitNewLetterpressStyle"));
    EXPECT_EQ(QVTextObliquenessAtIndex(*back, 1), 0.25);
    EXPECT_EQ(QVTextExpansionAtIndex(*back, 2), 0.5);
    EXPECT_EQ(QVTextWritingDirectionAtIndex(*back, 2), (std::vector<std::int64_t>{1}));
    auto style = QVTextParagraphStyleAtIndex(*back, 1);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->hyphenationFactor, 0.5f);
    EXPECT_EQ(style->baseWritingDirection, typeset::WritingDirection::LeftToRight);
    ASSERT_EQ(style->tabStops.size(), 1u);
    EXPECT_EQ(style->tabStops[0].location, 64);
    EXPECT_EQ(style->tabStops[0].alignment, typeset::TextAlignment::Center);
}

} // namespace
