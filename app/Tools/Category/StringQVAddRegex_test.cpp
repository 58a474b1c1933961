#include <gtest/gtest.h>

#include "app/Tools/Category/StringQVAdd.h"

namespace {

TEST(StringQVAddRegex, MatchesAnywhereWithLineAnchors) {
    struct Case {
        std::string_view text;
        std::string_view pattern;
        bool matches;
    };
    const Case cases[] = {
        {"13800138000", "^1[0-9]{10}$", true},
        {"first\n13800138000\nlast", "^1[0-9]{10}$", true}, // "^" and "$" at line ends
        {"138001380001", "^1[0-9]{10}$", false},
        {"abc", "B", false},
        {"abc", "(", false}, // invalid pattern
        {"", "^$", true},
    };
    for (const auto& c : cases) EXPECT_EQ(matchesRegex(c.text, c.pattern), c.matches) << c.pattern;
}

TEST(StringQVAddRegex, EnumerationGivesTextIndexAndUtf16Range) {
    struct Seen {
        std::string text;
        std::size_t index;
        base::Range range;
    };
    std::vector<Seen> seen;
    // "[微笑]" tags after an emoji (two UTF-16 units) and a CJK character (one).
    enumerateRegexMatches("\xF0\x9F\x98\x80[a]\xE4\xB8\xAD[bc]", "\\[[a-z]+\\]",
                          [&](std::string_view match, std::size_t index, base::Range range, bool&) {
                              seen.push_back({std::string(match), index, range});
                          });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "[a]");
    EXPECT_EQ(seen[0].index, 0u);
    EXPECT_EQ(seen[0].range, (base::Range{2, 3}));
    EXPECT_EQ(seen[1].text, "[bc]");
    EXPECT_EQ(seen[1].index, 1u);
    EXPECT_EQ(seen[1].range, (base::Range{6, 4}));
}

TEST(StringQVAddRegex, EnumerationStopsWhenAsked) {
    int calls = 0;
    enumerateRegexMatches("a1b2c3", "[0-9]", [&](std::string_view, std::size_t index, base::Range, bool& stop) {
        ++calls;
        stop = index == 1;
    });
    EXPECT_EQ(calls, 2);
}

TEST(StringQVAddRegex, CaseInsensitiveEnumeration) {
    std::vector<std::string> found;
    auto collect = [&](std::string_view match, std::size_t, base::Range, bool&) { found.emplace_back(match); };
    enumerateRegexMatches("Live LIVE live", "live", false, collect);
    EXPECT_EQ(found, (std::vector<std::string>{"live"}));
    found.clear();
    enumerateRegexMatches("Live LIVE live", "live", true, collect);
    EXPECT_EQ(found, (std::vector<std::string>{"Live", "LIVE", "live"}));
}

TEST(StringQVAddRegex, InvalidPatternNeverCallsTheBlock) {
    bool called = false;
    enumerateRegexMatches("abc", "[", [&](std::string_view, std::size_t, base::Range, bool&) { called = true; });
    enumerateRegexMatches("abc", "a{", true, [&](std::string_view, std::size_t, base::Range, bool&) { called = true; });
    EXPECT_FALSE(called);
}

TEST(StringQVAddRegex, ReplacingFillsGroups) {
    struct Case {
        std::string_view text;
        std::string_view pattern;
        std::string_view replacement;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"2016-05-04", "(\\d+)-(\\d+)-(\\d+)", "$3/$2/$1", "04/05/2016"},
        {"a\nb", "^", "> ", "> a\n> b"},
        {"keep", "x", "y", "keep"},
        {"abc", "(", "y", std::nullopt},
        {"abc", "(b)", "$5", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(stringByReplacingRegex(c.text, c.pattern, c.replacement), c.expected);
}

} // namespace
