#include "platform/typeset/Utf8.h"

#include <gtest/gtest.h>
#include <string>

#include "platform/typeset/AttributedString.h"

namespace typeset {
namespace {

TEST(Utf8Test, DecodesAndReplaces) {
    const char32_t R = kReplacementCharacter;
    const struct {
        const char* name;
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"ascii", "ab", U"ab"},
        {"two, three and four bytes", "\xC3\xA9\xE5\xB2\x9A\xF0\x9F\x98\x80", U"\u00E9\u5C9A\U0001F600"},
        {"stray continuation byte", "a\x80" "b", {U'a', R, U'b'}},
        {"bad lead byte", "\xFF", {R}},
        {"truncated at the end", "a\xE5\xB2", {U'a', R, R}},
        {"truncated before ascii", "\xE5\xB2z", {R, R, U'z'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"embedded nul", std::string("a\0b", 3), {U'a', U'\0', U'b'}},
    };
    for (const auto& c : cases) {
        auto decoded = decodeUtf8(c.bytes);
        std::u32string codepoints;
        std::size_t covered = 0;
        for (const auto& character : decoded) {
            EXPECT_EQ(character.offset, covered) << c.name;
            covered += character.length;
            codepoints.push_back(character.codepoint);
        }
        EXPECT_EQ(codepoints, c.expected) << c.name;
        EXPECT_EQ(covered, c.bytes.size()) << c.name;
        // The UTF-16 conversion reads the bytes the same way.
        std::u16string units;
        for (char32_t codepoint : c.expected) {
            if (codepoint >= 0x10000) {
                units.push_back(static_cast<char16_t>(0xD800 + ((codepoint - 0x10000) >> 10)));
                units.push_back(static_cast<char16_t>(0xDC00 + ((codepoint - 0x10000) & 0x3FF)));
            } else {
                units.push_back(static_cast<char16_t>(codepoint));
            }
        }
        EXPECT_EQ(toUtf16(c.bytes), units) << c.name;
    }
}

} // namespace
} // namespace typeset
