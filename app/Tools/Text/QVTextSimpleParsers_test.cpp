#include <gtest/gtest.h>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextSimpleEmoticonParser.h"
#include "app/Tools/Text/QVTextSimpleMarkdownParser.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"

namespace {

struct MarkdownColorCase {
    const char* name;
    std::string text;
    std::size_t index;
    const char* expected;  // which of the parser's colours
};

gfx::Color markdownTestColorNamed(const QVTextSimpleMarkdownParser& parser, std::string_view name) {
    if (name == "control") return parser.controlTextColor;
    if (name == "header") return parser.headerTextColor;
    if (name == "inline") return parser.inlineTextColor;
    if (name == "link") return parser.linkTextColor;
    if (name == "code") return parser.codeTextColor;
    return parser.textColor;
}

TEST(QVTextSimpleMarkdownParserTest, ColoursMarkupAndContent) {
    QVTextSimpleMarkdownParser parser;
    const MarkdownColorCase cases[] = {
        {"header mark", "# Title", 0, "control"},
        {"header blank", "# Title", 1, "header"},
        {"header word", "# Title", 4, "header"},
        {"level-6 marks", "####### Word", 5, "control"},
        {"seventh mark is text", "####### Word", 6, "header"},
        {"strong marks", "a **bold** b", 3, "control"},
        {"strong word", "a **bold** b", 5, "text"},
        {"escaped emphasis", "a \\*not\\* b", 4, "text"},
        {"inline code ticks", "x ``ab`` y", 3, "control"},
        {"inline code body", "x ``ab`` y", 5, "inline"},
        {"inline code closing ticks", "x ``ab`` y", 6, "control"},
        {"link", "see [here](http://a.b)", 6, "link"},
        {"list mark", "- item", 0, "control"},
        {"quote mark", "> said", 0, "control"},
        {"setext underline", "Title\n=====", 7, "control"},
        {"code block", "text\n\n    code line\n", 10, "code"},
    };
    for (const auto& c : cases) {
        auto text = typeset::AttributedString::make(c.text);
        ASSERT_TRUE(parser.parseText(*text, nullptr)) << c.name;
        EXPECT_EQ(text->string(), c.text) << c.name;  // never changes a character
        auto color = QVTextColorAtIndex(*text, c.index);
        ASSERT_TRUE(color) << c.name;
        EXPECT_EQ(*color, markdownTestColorNamed(parser, c.expected)) << c.name;
    }
    auto empty = typeset::AttributedString::make("");
    EXPECT_FALSE(parser.parseText(*empty, nullptr));
}

TEST(QVTextSimpleMarkdownParserTest, FontsOfHeadersEmphasisAndSizes) {
    QVTextSimpleMarkdownParser parser;
    auto header = typeset::AttributedString::make("# Title");
    parser.parseText(*header, nullptr);
    EXPECT_DOUBLE_EQ(QVTextFontAtIndex(*header, 3)->pointSize(), 20);

    auto strong = typeset::AttributedString::make("a **bold** b");
    parser.parseText(*strong, nullptr);
    EXPECT_EQ(QVTextFontAtIndex(*strong, 5), parser.boldFont());
    auto escaped = typeset::AttributedString::make("a \\*not\\* b");
    parser.parseText(*escaped, nullptr);
    EXPECT_EQ(QVTextFontAtIndex(*escaped, 4), parser.font());

    auto code = typeset::AttributedString::make("x `c` y");
    parser.parseText(*code, nullptr);
    EXPECT_EQ(QVTextFontAtIndex(*code, 3), parser.monospaceFont());
    EXPECT_TRUE(QVTextBorderAtIndex(*code, 3));

    auto underline = typeset::AttributedString::make("__under__");
    parser.parseText(*underline, nullptr);
    EXPECT_TRUE(QVTextUnderlineAtIndex(*underline, 4));

    parser.setFontSize(0.5);
    parser.setHeaderFontSize(0);
    EXPECT_DOUBLE_EQ(parser.fontSize(), 12);
    EXPECT_DOUBLE_EQ(parser.headerFontSize(), 20);
    for (int level = 1; level <= 6; ++level) {
        EXPECT_DOUBLE_EQ(parser.headerFont(level)->pointSize(), 20 - (level - 1) * 8.0 / 5) << level;
    }
}

std::shared_ptr<gfx::Image> emoticonTestImage() {
    gfx::Bitmap bitmap(4, 4);
    return gfx::Image::withBitmap(std::move(bitmap));
}

TEST(QVTextSimpleEmoticonParserTest, EscapesKeysAndReplacesThemWithBackedImages) {
    QVTextSimpleEmoticonParser parser;
    parser.setEmoticonMapper({{":)", emoticonTestImage()}, {"[ok]", emoticonTestImage()}, {"a.b", emoticonTestImage()}});
    EXPECT_EQ(QVTextSimpleEmoticonParser::patternForKeys(parser.emoticonMapper()), "(:\\)|\\[ok\\]|a\\.b)");

    auto text = typeset::AttributedString::make("hi:)there[ok]x axb");
    QVTextSetFont(*text, typeset::Font::systemFont(14), {0, text->length()});
    base::Range caret{text->length(), 0};
    ASSERT_TRUE(parser.parseText(*text, &caret));
    EXPECT_EQ(text->length(), 14u);  // two codes became one character each; "axb" is no key
    EXPECT_EQ(caret, (base::Range{14, 0}));
    EXPECT_EQ(text->characterAt(2), u'\uFFFC');
    EXPECT_EQ(text->characterAt(8), u'\uFFFC');
    EXPECT_EQ(*QVTextPlainTextForRange(*text, {0, text->length()}), "hi:)there[ok]x axb");
    EXPECT_TRUE(QVTextAttributeAtIndex(*text, QVTextAttachmentAttributeName, 2));
}

TEST(QVTextSimpleEmoticonParserTest, NothingToDoAnswersNo) {
    QVTextSimpleEmoticonParser parser;
    auto text = typeset::AttributedString::make("plain :)");
    EXPECT_FALSE(parser.parseText(*text, nullptr));  // no map
    parser.setEmoticonMapper({{":(", emoticonTestImage()}});
    EXPECT_FALSE(parser.parseText(*text, nullptr));  // no match
    parser.setEmoticonMapper({});
    EXPECT_FALSE(parser.parseText(*text, nullptr));
    EXPECT_EQ(text->string(), "plain :)");
}

} // namespace
