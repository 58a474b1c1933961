#include "platform/base/String.h"

#include <gtest/gtest.h>

#include "platform/base/Array.h"
#include "platform/base/MutableString.h"

namespace base {
namespace {

// "a", "é" (2 bytes), "中" (3 bytes), "😀" (4 bytes, a surrogate pair in UTF-16), "z".
const std::string kMixed = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z";

TEST(String, LengthAndIndexesCountUtf16Units) {
    auto text = String::make(kMixed);
    EXPECT_EQ(text->byteLength(), 11u);
    EXPECT_EQ(text->length(), 6u);
    EXPECT_EQ(text->characterAtIndex(3), 0xD83D);
    EXPECT_EQ(text->characterAtIndex(4), 0xDE00);
    EXPECT_EQ(text->characterAtIndex(5), u'z');
    EXPECT_EQ(text->characterAtIndex(6), 0);
    EXPECT_EQ(text->utf16(), u"a\u00E9\u4E2D\U0001F600z");
    EXPECT_TRUE(String::fromUtf16(text->utf16())->isEqual(*text));
}

TEST(String, SubstringByUtf16Range) {
    auto text = String::make(kMixed);
    struct Case {
        Range range;
        std::string expected;
    };
    const Case cases[] = {
        {{0, 1}, "a"},
        {{1, 2}, "\xC3\xA9\xE4\xB8\xAD"},
        {{3, 2}, "\xF0\x9F\x98\x80"},
        {{3, 1}, "\xEF\xBF\xBD"},     // the high half alone
        {{4, 2}, "\xEF\xBF\xBD" "z"}, // the low half alone, then z
        {{5, 100}, "z"},              // clamped
        {{40, 3}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range.location);
        EXPECT_EQ(text->substring(c.range)->utf8(), c.expected);
    }
    EXPECT_EQ(text->rangeOfString("z"), (Range{5, 1}));
    EXPECT_EQ(text->rangeOfString("q").location, kNotFound);
}

TEST(String, InvalidUtf8IsReplacedOnTheWayIn) {
    auto text = String::make("ok\xFF\xC0\x80!");
    EXPECT_EQ(text->utf8(), "ok\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!");
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80")); // an encoded surrogate
    EXPECT_TRUE(isValidUtf8(kMixed));
}

TEST(String, EqualityHashAndUtf16Order) {
    auto a = String::make("key");
    auto b = MutableString::make("key");
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    // U+FF5E sorts after U+1F600 in UTF-16 order (0xFF5E > 0xD83D), before it by code point.
    EXPECT_EQ(String::compareUtf16Order("\xEF\xBD\x9E", "\xF0\x9F\x98\x80"), 1);
    EXPECT_EQ(String::compareUtf16Order("abc", "abd"), -1);
    EXPECT_EQ(String::compareUtf16Order("ab", "abc"), -1);
    EXPECT_EQ(String::compareUtf16Order("\xC3\xA9", "\xC3\xA8"), 1);
}

TEST(String, NumericReadingsOfAPrefix) {
    struct Case {
        const char* text;
        long long integer;
        double real;
        bool truth;
    };
    const Case cases[] = {
        {"  42abc", 42, 42, true},
        {"-17.9", -17, -17.9, true},
        {"12.9", 12, 12.9, true},
        {"abc", 0, 0, false},
        {"", 0, 0, false},
        {"YES", 0, 0, true},
        {"true", 0, 0, true},
        {"0001", 1, 1, true},
        {"1e3", 1, 1000, true},
        {"99999999999999999999", 9223372036854775807LL, 1e20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto text = String::make(c.text);
        EXPECT_EQ(text->longLongValue(), c.integer);
        EXPECT_DOUBLE_EQ(text->doubleValue(), c.real);
        EXPECT_EQ(text->boolValue(), c.truth);
    }
    EXPECT_EQ(String::make("99999999999")->intValue(), 2147483647);
}

TEST(String, MutableEditsWorkInUtf16Positions) {
    auto text = MutableString::make(kMixed);
    text->deleteCharactersInRange({1, 2});
    EXPECT_EQ(text->utf8(), "a\xF0\x9F\x98\x80z");
    text->insertString("-", 1);
    EXPECT_EQ(text->utf8(), "a-\xF0\x9F\x98\x80z");
    text->replaceCharactersInRange({2, 2}, "smile");
    EXPECT_EQ(text->utf8(), "a-smilez");
    EXPECT_EQ(text->replaceOccurrencesOfString("-", "+-+"), 1u);
    EXPECT_EQ(text->utf8(), "a+-+smilez");

    auto frozen = as<String>(text->copy());
    ASSERT_TRUE(frozen);
    EXPECT_EQ(dynamic_cast<MutableString*>(frozen.get()), nullptr);
    text->appendString("!");
    EXPECT_EQ(frozen->utf8(), "a+-+smilez");
}

TEST(String, Helpers) {
    auto parts = String::make("a,b,,c")->componentsSeparatedByString(",");
    ASSERT_EQ(parts->count(), 4u);
    EXPECT_EQ(as<String>(parts->objectAtIndex(2))->utf8(), "");
    EXPECT_EQ(String::make(" \t\xE3\x80\x80 hi \n")->stringByTrimmingWhitespace()->utf8(), "hi");
    EXPECT_EQ(String::make("a/b/c")->stringByReplacingOccurrencesOfString("/", "::")->utf8(), "a::b::c");
}

} // namespace
} // namespace base
