#include "app/Emoticons/RMChatTextParser.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/RunDelegate.h"

namespace {

// Two normal codes and a noble one from the bundle's tables.
struct RMChatTextParserTestCodes {
    std::string first, second, noble;
};

RMChatTextParserTestCodes rmChatTestCodes() {
    auto normal = EmoticonTables::readTable(EmoticonTables::kNormalTable);
    auto noble = EmoticonTables::readTable(EmoticonTables::kNobleTable);
    return {normal->at(0).code, normal->at(1).code, noble->at(0).code};
}

std::string rmChatBacked(const typeset::AttributedString& text, std::size_t index) {
    auto backed = std::dynamic_pointer_cast<const QVTextBackedString>(
        text.attribute(QVTextBackedStringAttributeName, index));
    return backed && backed->string ? *backed->string : std::string();
}

double rmChatDelegateWidth(const typeset::AttributedString& text, std::size_t index) {
    auto delegate = std::dynamic_pointer_cast<const typeset::RunDelegate>(text.attribute(typeset::attr::kRunDelegate, index));
    return delegate ? delegate->width() : -1;
}

TEST(RMChatTextParserTest, TwoKnownCodesBecomeImagesWithTheirCodesBacked) {
    const auto codes = rmChatTestCodes();
    const std::string message = codes.first + "你好" + codes.second;
    auto text = typeset::AttributedString::make(message);
    const base::Range middle{typeset::toUtf16(codes.first).size(), 2};
    QVTextSetColor(*text, gfx::Color::fromRgb(0x336699), middle);
    ASSERT_TRUE(RMChatTextParser::parserForChat()->parseText(*text, nullptr));
    ASSERT_EQ(text->length(), 4u);
    EXPECT_EQ(text->characterAt(0), u'\uFFFC');
    EXPECT_EQ(text->characterAt(3), u'\uFFFC');
    EXPECT_EQ(rmChatBacked(*text, 0), codes.first);
    EXPECT_EQ(rmChatBacked(*text, 3), codes.second);
    EXPECT_EQ(QVTextColorAtIndex(*text, 1), gfx::Color::fromRgb(0x336699));
    EXPECT_EQ(rmChatBacked(*text, 1), "");
    EXPECT_EQ(QVTextPlainTextForRange(*text, {0, 4}), message);
}

// Equal codes side by side stay as many images, and the plain text (what is
// copied and sent) keeps every one of them.
TEST(RMChatTextParserTest, EqualCodesSideBySideKeepEachTheirCodeInThePlainText) {
    const auto codes = rmChatTestCodes();
    const std::string a = codes.first, b = codes.second;
    const struct {
        std::string message;
        std::size_t length;
    } cases[] = {
        {a + a, 2}, {a + a + a, 3}, {"x" + a + a + "y", 4}, {a + "a" + a + b, 4}, {a + b + b + a, 4},
    };
    for (const auto& c : cases) {
        auto text = typeset::AttributedString::make(c.message);
        ASSERT_TRUE(RMChatTextParser::parserForChat()->parseText(*text, nullptr)) << c.message;
        EXPECT_EQ(text->length(), c.length) << c.message;
        EXPECT_EQ(QVTextPlainTextForRange(*text, {0, text->length()}), c.message);
    }
}

TEST(RMChatTextParserTest, ImagesAreSizedFromTheFontAtTheirPlace) {
    const auto codes = rmChatTestCodes();
    auto plain = typeset::AttributedString::make(codes.first);
    ASSERT_TRUE(RMChatTextParser::parserForChat()->parseText(*plain, nullptr));
    // No font: 12 points, whose emoticon box is 15 high and 16.5 wide.
    EXPECT_DOUBLE_EQ(rmChatDelegateWidth(*plain, 0), 16.5);

    auto sized = typeset::AttributedString::make("x" + codes.first);
    QVTextSetFont(*sized, typeset::Font::systemFont(20), {0, sized->length()});
    ASSERT_TRUE(RMChatTextParser::parserForChat()->parseText(*sized, nullptr));
    EXPECT_DOUBLE_EQ(rmChatDelegateWidth(*sized, 1), 23.5);
}

TEST(RMChatTextParserTest, UnknownCodesStayAndTheRestStillLandInPlace) {
    const auto codes = rmChatTestCodes();
    auto text = typeset::AttributedString::make(codes.first + "[没有这个]" + codes.second);
    ASSERT_TRUE(RMChatTextParser::parserForChat()->parseText(*text, nullptr));
    EXPECT_EQ(text->string(), "\uFFFC[没有这个]\uFFFC");
    EXPECT_EQ(rmChatBacked(*text, 7), codes.second);
}

TEST(RMChatTextParserTest, SelectionFollowsTheReplacements) {
    const auto codes = rmChatTestCodes();
    const std::string message = codes.first + "ab" + codes.second;
    auto text = typeset::AttributedString::make(message);
    const std::size_t length = typeset::toUtf16(message).size();
    base::Range caret{length, 0};
    ASSERT_TRUE(RMChatTextParser::parserForChat()->parseText(*text, &caret));
    const std::size_t removed =
        typeset::toUtf16(codes.first).size() + typeset::toUtf16(codes.second).size() - 2;
    EXPECT_EQ(caret.location, length - removed);
    EXPECT_EQ(caret.length, 0u);
}

TEST(RMChatTextParserTest, TheSelectionRuleFollowsItsTable) {
    struct Case {
        base::Range selection, expected;
    };
    const std::vector<Case> cases = {
        {{12, 0}, {9, 0}}, {{5, 0}, {5, 0}}, {{9, 0}, {6, 0}}, {{5, 4}, {5, 1}}, {{3, 4}, {6, 0}}, {{5, 8}, {5, 5}},
    };
    for (const auto& c : cases) {
        auto got = RMChatTextParser::_replaceTextInRange({5, 4}, 1, c.selection);
        EXPECT_EQ(got.location, c.expected.location) << c.selection.location << "," << c.selection.length;
        EXPECT_EQ(got.length, c.expected.length) << c.selection.location << "," << c.selection.length;
    }
    EXPECT_EQ(RMChatTextParser::_replaceTextInRange({5, 4}, 4, {6, 1}).location, 6u);
}

TEST(RMChatTextParserTest, NobleCodesNeedTheNoblePresets) {
    const auto codes = rmChatTestCodes();
    auto input = typeset::AttributedString::make(codes.noble);
    EXPECT_TRUE(RMChatTextParser::parserForInput()->parseText(*input, nullptr));
    EXPECT_EQ(input->string(), codes.noble);
    auto withEx = typeset::AttributedString::make(codes.noble);
    EXPECT_TRUE(RMChatTextParser::parserForInputWithEx()->parseText(*withEx, nullptr));
    EXPECT_EQ(withEx->length(), 1u);
    EXPECT_TRUE(RMChatTextParser::emoticonSet().contains(typeset::toUtf16(codes.noble)));
    EXPECT_EQ(&RMChatTextParser::parserForChat()->emoticonDic(), &RMChatTextParser::parserForInput()->emoticonDic());
}

TEST(RMChatTextParserTest, TextsWithoutCodesOrRightsAreLeftAlone) {
    auto text = typeset::AttributedString::make("no codes here");
    base::Range selection{3, 2};
    EXPECT_FALSE(RMChatTextParser::parserForChat()->parseText(*text, &selection));
    EXPECT_EQ(selection.location, 3u);
    EXPECT_EQ(selection.length, 2u);
    typeset::AttributedString empty;
    EXPECT_FALSE(RMChatTextParser::parserForChat()->parseText(empty, nullptr));
    RMChatTextParser off;
    auto code = typeset::AttributedString::make(rmChatTestCodes().first);
    EXPECT_FALSE(off.parseText(*code, nullptr));
}

} // namespace

namespace {

TEST(RMChatTextParserThreadsTest, PresetsServeSeveralThreadsAtOnce) {
    const auto codes = rmChatTestCodes();
    const std::string message = "a" + codes.first + "b" + codes.noble;
    std::vector<std::size_t> lengths(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < lengths.size(); ++t) {
        threads.emplace_back([&lengths, &message, t] {
            for (int i = 0; i < 50; ++i) {
                auto text = typeset::AttributedString::make(message);
                RMChatTextParser::parserForDanmaku()->parseText(*text, nullptr);
                lengths[t] = text->length();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (std::size_t length : lengths) EXPECT_EQ(length, 4u);
}

} // namespace

namespace {

TEST(RMChatTextParserAttributesTest, AttributesOfTheCodesOwnCharactersDoNotStayOnTheImage) {
    const auto codes = rmChatTestCodes();
    auto text = typeset::AttributedString::make("x" + codes.first);
    const base::Range code{1, typeset::toUtf16(codes.first).size()};
    auto binding = std::make_shared<QVTextBinding>();
    QVTextSetTextBinding(*text, binding, code);
    QVTextSetSuperscript(*text, 1, code);
    QVTextSetColor(*text, gfx::Color::fromRgb(0x123456), code);
    ASSERT_TRUE(RMChatTextParser::parserForChat()->parseText(*text, nullptr));
    ASSERT_EQ(text->length(), 2u);
    EXPECT_EQ(text->attribute(QVTextBindingAttributeName, 1), nullptr);
    EXPECT_EQ(text->attribute(typeset::attr::kSuperscript, 1), nullptr);
    EXPECT_EQ(QVTextColorAtIndex(*text, 1), gfx::Color::fromRgb(0x123456));  // continuous ones stay
    EXPECT_EQ(rmChatBacked(*text, 1), codes.first);
}

} // namespace
