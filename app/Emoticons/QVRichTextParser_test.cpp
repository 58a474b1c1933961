#include "app/Emoticons/QVRichTextParser.h"

#include <gtest/gtest.h>

#include "app/Emoticons/QVRichTextBackedStr.h"
#include "app/Emoticons/QVRichTextRunDelegate.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/ParagraphStyle.h"
#include "platform/typeset/RunDelegate.h"

namespace {

std::string richTextNormalCode(std::size_t index) {
    return EmoticonTables::readTable(EmoticonTables::kNormalTable)->at(index).code;
}

std::shared_ptr<const QVRichTextRunDelegate> richTextDelegateAt(const typeset::AttributedString& text,
                                                                std::size_t index) {
    auto delegate = std::dynamic_pointer_cast<const typeset::RunDelegate>(text.attribute(typeset::attr::kRunDelegate, index));
    return delegate ? std::dynamic_pointer_cast<const QVRichTextRunDelegate>(delegate->payload()) : nullptr;
}

// The link runs of a text: (location, length, text).
std::vector<std::tuple<std::size_t, std::size_t, std::string>> richTextLinks(const typeset::AttributedString& text) {
    std::vector<std::tuple<std::size_t, std::size_t, std::string>> links;
    text.enumerateAttribute(QVRichTextLinkAttributeName, {0, text.length()}, true,
                            [&](const base::ConstObjectPtr& value, base::Range range, bool&) {
                                if (auto link = std::dynamic_pointer_cast<const QVRichTextBackedStr>(value))
                                    links.emplace_back(range.location, range.length, link->str);
                            });
    return links;
}

TEST(QVRichTextParserTest, NothingAndEmptyText) {
    QVRichTextParser parser;
    EXPECT_EQ(parser.parse(std::nullopt), nullptr);
    auto empty = parser.parse("");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->length(), 0u);
}

TEST(QVRichTextParserTest, CodesBecomePlaceholdersAndUnknownOnesStay) {
    QVRichTextParser parser;
    const std::string first = richTextNormalCode(0), second = richTextNormalCode(1);
    auto text = parser.parse(first + second + "[不认识]" + first);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "\uFFFC\uFFFC[不认识]\uFFFC");
    auto backed = std::dynamic_pointer_cast<const QVRichTextBackedStr>(
        text->attribute(QVRichTextBackedStrAttributeName, 7));
    ASSERT_TRUE(backed);
    EXPECT_EQ(backed->str, first);
    EXPECT_EQ(backed->description(), "Backed:" + first);
    for (std::size_t index : {0u, 1u, 7u}) EXPECT_TRUE(richTextDelegateAt(*text, index)) << index;
}

TEST(QVRichTextParserTest, EmoticonsAreWidthsOfTheFont) {
    auto text = QVRichTextParser::parserForFeed()->parse(richTextNormalCode(0));
    auto delegate = richTextDelegateAt(*text, 0);
    ASSERT_TRUE(delegate);
    EXPECT_NEAR(delegate->width(), 22.1, 1e-9);
    auto font = typeset::Font::systemFont(17);
    EXPECT_DOUBLE_EQ(delegate->ascent(), font->ascent());
    EXPECT_DOUBLE_EQ(delegate->descent(), -font->descent());

    QVRichTextParser fixed;
    fixed.emotionSizeFitFont = false;
    fixed.emotionSize = 30;
    EXPECT_DOUBLE_EQ(richTextDelegateAt(*fixed.parse(richTextNormalCode(0)), 0)->width(), 30);
}

TEST(QVRichTextParserTest, LinksFollowTheirKindsOrder) {
    struct Case {
        std::uint64_t linkType;
        std::string text;
        std::vector<std::tuple<std::size_t, std::size_t, std::string>> links;
    };
    const std::string code = richTextNormalCode(0);
    const std::vector<Case> cases = {
        // The telephone expression takes the mobile number's first 8 digits first.
        {3, "13812345678", {{0, 8, "13812345"}}},
        {2, "13812345678", {{0, 11, "13812345678"}}},
        // The web address starts on no link and takes over the digits of its path.
        {5, "see http://qv.example.com/12345678 now",
         {{4, 30, "http://qv.example.com/12345678"}}},
        {4, "WWW.Example.com", {{0, 15, "WWW.Example.com"}}},
        // An emoticon between digits splits them into two numbers.
        {1, "12345678" + code + "87654321", {{0, 8, "12345678"}, {9, 8, "87654321"}}},
        {0, "12345678", {}},
    };
    for (const auto& c : cases) {
        QVRichTextParser parser;
        parser.linkType = c.linkType;
        auto text = parser.parse(c.text);
        EXPECT_EQ(richTextLinks(*text), c.links) << c.text;
    }
}

TEST(QVRichTextParserTest, FontColourAndLinkColourCoverTheText) {
    QVRichTextParser parser;
    parser.linkType = QVRichTextParser::kLinkWeb;
    auto text = parser.parse("go http://a.cn");
    EXPECT_EQ(QVTextFontAtIndex(*text, 0)->pointSize(), 12);
    EXPECT_EQ(QVTextColorAtIndex(*text, 0), gfx::Color::blackColor());
    auto link = QVTextColorAtIndex(*text, 5);
    ASSERT_TRUE(link);
    EXPECT_NEAR(link->red, 11 / 255.0, 1e-6);
    EXPECT_NEAR(link->green, 171 / 255.0, 1e-6);
    EXPECT_NEAR(link->blue, 209 / 255.0, 1e-6);
    auto style = QVTextParagraphStyleAtIndex(*text, 0);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->lineBreakMode, typeset::LineBreakMode::CharWrap);
}

TEST(QVRichTextParserTest, NobleAndDynamicTablesAsAllowed) {
    const std::string noble = EmoticonTables::readTable(EmoticonTables::kNobleTable)->at(0).code;
    const std::string dynamic = EmoticonTables::readTable(EmoticonTables::kDynamicMsgTable)->at(0).code;
    EXPECT_EQ(QVRichTextParser::parserForLiveHouseWithEx(false)->parse(noble)->string(), noble);
    EXPECT_EQ(QVRichTextParser::parserForLiveHouseWithEx(true)->parse(noble)->length(), 1u);
    EXPECT_NE(QVRichTextParser::parserForLiveHouseWithEx(true), QVRichTextParser::parserForLiveHouseWithEx(false));

    QVRichTextParser parser;
    EXPECT_EQ(parser.parse(dynamic)->string(), dynamic);
    parser.allowDynamicMsg = true;
    auto text = parser.parse(dynamic);
    ASSERT_EQ(text->length(), 1u);
    EXPECT_NEAR(richTextDelegateAt(*text, 0)->width(), 12 * 1.3, 1e-9);
}

} // namespace
