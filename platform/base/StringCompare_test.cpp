#include "platform/base/StringCompare.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(StringCompare, CaseInsensitiveOrder) {
    struct Case {
        std::string_view a;
        std::string_view b;
        int expected;
    };
    const Case cases[] = {
        {"A", "a", 0},
        {"A", "b", -1},
        {"b", "A", 1},
        {"abc", "ABD", -1},
        {"ab", "abc", -1},
        {"", "", 0},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89", 0}, // Été / éTÉ
        {"Stra\xC3\x9F" "e", "STRASSE", 0},             // full case folding
        {"z", "\xE4\xB8\xAD", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(caseInsensitiveCompare(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

} // namespace
} // namespace base
