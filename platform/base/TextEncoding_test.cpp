#include "platform/base/TextEncoding.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(TextEncoding, EncodesOrRefusesTextItCannotHold) {
    struct Case {
        std::string_view text;
        TextEncoding encoding;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"abc", TextEncoding::Ascii, "abc"},
        {"caf\xC3\xA9", TextEncoding::Ascii, std::nullopt},
        {"caf\xC3\xA9", TextEncoding::IsoLatin1, "caf\xE9"},
        {"\xE4\xB8\xAD", TextEncoding::IsoLatin1, std::nullopt},
        {"\xE4\xB8\xAD\xE6\x96\x87", TextEncoding::Gb18030, "\xD6\xD0\xCE\xC4"}, // 中文 in GB 2312 positions
        {"\xE4\xB8\xAD", TextEncoding::Utf8, "\xE4\xB8\xAD"},
        {"bad\xFF", TextEncoding::Utf8, std::nullopt},
        {"bad\xFF", TextEncoding::Gb18030, std::nullopt},
        {"", TextEncoding::Ascii, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeText(c.text, c.encoding), c.expected) << c.text;
    }
}

TEST(TextEncoding, DecodesOrRefusesBytesThatAreNotValid) {
    struct Case {
        std::string_view bytes;
        TextEncoding encoding;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"\xD6\xD0\xCE\xC4", TextEncoding::Gb18030, "\xE4\xB8\xAD\xE6\x96\x87"},
        {"caf\xE9", TextEncoding::IsoLatin1, "caf\xC3\xA9"},
        {"caf\xE9", TextEncoding::Ascii, std::nullopt},
        {"caf\xE9", TextEncoding::Utf8, std::nullopt},
        {"\xD6", TextEncoding::Gb18030, std::nullopt}, // a lead byte cut short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeText(c.bytes, c.encoding), c.expected);
    }
}

TEST(TextEncoding, Gb18030CarriesEveryScalarBothWays) {
    const std::string text = "\xF0\x9F\x98\x80 \xC3\xA9 \xE4\xB8\xAD"; // 😀 é 中
    auto bytes = encodeText(text, TextEncoding::Gb18030);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_NE(*bytes, text);
    EXPECT_EQ(decodeText(*bytes, TextEncoding::Gb18030), text);
}

} // namespace
} // namespace base
