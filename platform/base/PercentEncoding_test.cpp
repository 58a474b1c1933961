#include "platform/base/PercentEncoding.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(PercentEncoding, KeepsAlphanumericsAndTheListedCharacters) {
    struct Case {
        std::string_view bytes;
        std::string_view kept;
        std::string_view expected;
    };
    const Case cases[] = {
        {"aZ09", "", "aZ09"},
        {"a b", "", "a%20b"},
        {"a.b-c", ".", "a.b%2Dc"},
        {"a.b-c", ".-", "a.b-c"},
        {"100%", "", "100%25"},
        {"\xE4\xB8\xAD", "", "%E4%B8%AD"},
        {std::string_view("\0\xFF", 2), "", "%00%FF"},
        {"\xE4", "\xE4", "%E4"}, // only ASCII can be kept
    };
    for (const auto& c : cases) EXPECT_EQ(percentEncode(c.bytes, c.kept), c.expected) << c.bytes;
}

TEST(PercentEncoding, DecodesEscapesOfEitherCaseAndRefusesBrokenOnes) {
    struct Case {
        std::string_view text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"a%20b", "a b"},
        {"%e4%B8%aD", "\xE4\xB8\xAD"},
        {"a+b", "a+b"},
        {"%00", std::string("\0", 1)},
        {"", ""},
        {"%", std::nullopt},
        {"%4", std::nullopt},
        {"a%4g", std::nullopt},
        {"%%41", std::nullopt},
        {"end%2", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(percentDecode(c.text), c.expected) << c.text;
}

} // namespace
} // namespace base
