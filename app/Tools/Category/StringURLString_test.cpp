#include "app/Tools/Category/StringURLString.h"

#include <gtest/gtest.h>

#include "platform/base/Dictionary.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace {

using base::TextEncoding;

TEST(StringURLString, UrlEncode2KeepsOnlyLettersDigitsAndDots) {
    struct Case {
        std::string_view text;
        std::string_view expected;
    };
    const Case cases[] = {
        {"a b", "a%20b"},
        {"a b&c=d.e", "a%20b%26c%3Dd.e"},
        {"~x_y-z*", "%7Ex%5Fy%2Dz%2A"},
        // Every character of the reserved table, in its order.
        {"_~-*)('!,$+=&@:?/;", "%5F%7E%2D%2A%29%28%27%21%2C%24%2B%3D%26%40%3A%3F%2F%3B"},
        // And what legacy escaping encodes anyway.
        {"#%\"<>[]{}|\\^`", "%23%25%22%3C%3E%5B%5D%7B%7D%7C%5C%5E%60"},
        {"AZaz09.", "AZaz09."},
        {"\xE4\xB8\xAD\xE6\x96\x87", "%E4%B8%AD%E6%96%87"},
        {"\n", "%0A"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(urlEncode2(c.text), c.expected) << c.text;
}

TEST(StringURLString, UrlEncode2WritesTheBytesOfTheEncodingOrGivesNothing) {
    EXPECT_EQ(urlEncode2("\xE4\xB8\xAD", TextEncoding::Gb18030), "%D6%D0");
    EXPECT_EQ(urlEncode2("caf\xC3\xA9", TextEncoding::IsoLatin1), "caf%E9");
    EXPECT_EQ(urlEncode2("\xE4\xB8\xAD", TextEncoding::Ascii), std::nullopt);
    EXPECT_EQ(urlEncode2("bad\xFF"), std::nullopt);
}

TEST(StringURLString, UrlDecodeUndoesTheStrictEncoding) {
    struct Case {
        std::string_view text;
        TextEncoding encoding;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"a%2Bb", TextEncoding::Utf8, "a+b"},
        {"a+b", TextEncoding::Utf8, "a+b"},
        {"a%20b%26c%3Dd.e", TextEncoding::Utf8, "a b&c=d.e"},
        {"%5F%7E%2D%2A%29%28%27%21%2C%24%2B%3D%26%40%3A%3F%2F%3B", TextEncoding::Utf8, "_~-*)('!,$+=&@:?/;"},
        {"%e4%b8%ad", TextEncoding::Utf8, "\xE4\xB8\xAD"},
        {"%D6%D0", TextEncoding::Gb18030, "\xE4\xB8\xAD"},
        {"%D6%D0", TextEncoding::Utf8, std::nullopt}, // not UTF-8
        {"100%", TextEncoding::Utf8, std::nullopt},
        {"%zz", TextEncoding::Utf8, std::nullopt},
        {"%2", TextEncoding::Utf8, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(urlDecode(c.text, c.encoding), c.expected) << c.text;
}

TEST(StringURLString, EncodingThenDecodingGivesTheTextBack) {
    for (std::string_view text : {"a b", "~!@#$%^&*()_+-={}[]|\\:;\"'<>,.?/", "\xE6\x98\x9F\xE5\xB8\x81 \xF0\x9F\x98\x80"}) {
        auto encoded = urlEncode2(text);
        ASSERT_TRUE(encoded.has_value());
        EXPECT_EQ(urlDecode(*encoded), text);
    }
}

TEST(StringURLString, QueryContentsKeepWellFormedPairs) {
    struct Case {
        std::string_view query;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    const Case cases[] = {
        {"a=1&b=2;c=3&&d", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"a=1=2", {}},
        {"a=1&a=2", {{"a", "2"}}},
        {"k%20ey=v%2Bal+ue", {{"k ey", "v+al+ue"}}},
        {"a=&=b", {{"a", ""}, {"", "b"}}},
        {"good=1&bad=%zz&%=x", {{"good", "1"}}},
        {";;&", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        auto contents = queryContentsDicUsingEncoding(c.query);
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->count(), c.expected.size()) << c.query;
        for (const auto& [key, value] : c.expected) {
            auto found = contents->objectForKeyAs<base::String>(key);
            ASSERT_TRUE(found) << c.query << " key " << key;
            EXPECT_EQ(found->utf8(), value);
        }
    }
}

TEST(StringURLString, StringIsNullForAbsentBlankOrNullTexts) {
    struct Case {
        std::string_view text;
        bool isNull;
    };
    const Case cases[] = {
        {"", true},        {"(null)", true},  {"  (null) ", true}, {" \n\t ", true},
        {" x ", false},    {"null", false},   {"(null)x", false},  {"\xE3\x80\x80", true}, // ideographic space
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringIsNull(c.text), c.isNull) << "[" << c.text << "]";
        EXPECT_EQ(stringIsNull(base::String::make(c.text)), c.isNull) << "[" << c.text << "]";
    }
    EXPECT_TRUE(stringIsNull(nullptr));
    EXPECT_TRUE(stringIsNull(std::shared_ptr<base::String>()));
    EXPECT_TRUE(stringIsNull(base::Null::null()));
    EXPECT_TRUE(stringIsNull(base::Number::make(3)));
}

TEST(StringURLString, ToURLRefusesBlankAndInvalidTexts) {
    auto url = toURL("https://example.com/a?b=1");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->host(), "example.com");
    EXPECT_FALSE(toURL(""));
    EXPECT_FALSE(toURL("   "));
    EXPECT_FALSE(toURL("http://exa mple.com"));
}

} // namespace
