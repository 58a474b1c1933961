#include "platform/base/Ascii.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(Ascii, ChangesOnlyAsciiLettersAndReadsHexDigitsOfEitherCase) {
    struct Case {
        char c;
        char lower;
        char upper;
        int hex;
    };
    const Case cases[] = {
        {'A', 'a', 'A', 10},  {'F', 'f', 'F', 15},  {'G', 'g', 'G', -1},  {'Z', 'z', 'Z', -1},
        {'a', 'a', 'A', 10},  {'f', 'f', 'F', 15},  {'g', 'g', 'G', -1},  {'z', 'z', 'Z', -1},
        {'0', '0', '0', 0},   {'9', '9', '9', 9},   {'/', '/', '/', -1},  {':', ':', ':', -1},
        // The neighbours of the letter ranges.
        {'@', '@', '@', -1},  {'[', '[', '[', -1},  {'`', '`', '`', -1},  {'{', '{', '{', -1},
        {'\0', '\0', '\0', -1},
        // Bytes of UTF-8 sequences, and Latin-1 letters, stay as they are.
        {'\x80', '\x80', '\x80', -1}, {'\xC1', '\xC1', '\xC1', -1}, {'\xC9', '\xC9', '\xC9', -1},
        {'\xE1', '\xE1', '\xE1', -1}, {'\xFF', '\xFF', '\xFF', -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.c)));
        EXPECT_EQ(asciiLower(c.c), c.lower);
        EXPECT_EQ(asciiUpper(c.c), c.upper);
        EXPECT_EQ(asciiHexValue(c.c), c.hex);
    }
}

TEST(Ascii, ComparesTextsIgnoringAsciiCaseOnly) {
    struct Case {
        std::string_view text;
        std::string_view other;
        std::string_view lowered; // of text
        bool equal;
        bool startsWith; // text starts with other
    };
    const Case cases[] = {
        {"Content-Type", "content-TYPE", "content-type", true, true},
        {"HTTPS://Host", "https://", "https://host", false, true},
        {"http", "https://", "http", false, false},
        {"a[", "A{", "a[", false, false}, // '[' and '{' are no case pair
        {"\xC3\x84" "B", "\xC3\xA4" "b", "\xC3\x84" "b", false, false}, // "ÄB" against "äb"
        {"", "", "", true, true},
        {"x", "", "x", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(asciiLowered(c.text), c.lowered);
        EXPECT_EQ(equalsIgnoringAsciiCase(c.text, c.other), c.equal);
        EXPECT_EQ(equalsIgnoringAsciiCase(c.other, c.text), c.equal);
        EXPECT_EQ(startsWithIgnoringAsciiCase(c.text, c.other), c.startsWith);
    }
}

} // namespace
} // namespace base
