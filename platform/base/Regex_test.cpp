#include "platform/base/Regex.h"

#include <gtest/gtest.h>

#include <thread>

namespace base {
namespace {

TEST(Regex, InvalidPatternsGiveAnErrorNamingThePlace) {
    for (std::string_view pattern : {"(", "[a", "*x", "a{2,1}", "\\"}) {
        auto regex = Regex::compile(pattern);
        ASSERT_FALSE(regex.ok()) << pattern;
        EXPECT_EQ(regex.error().domain, Regex::kErrorDomain);
        EXPECT_EQ(regex.error().code, Regex::kInvalidPattern);
        EXPECT_NE(regex.error().localizedDescription().find("offset"), std::string::npos);
    }
}

TEST(Regex, SearchHonoursTheOptions) {
    struct Case {
        std::string_view pattern;
        RegexOptions options;
        std::string_view text;
        bool found;
    };
    const Case cases[] = {
        {"^b$", {}, "a\nb\nc", false},
        {"^b$", {.anchorsMatchLines = true}, "a\nb\nc", true},
        {"HELLO", {}, "say hello", false},
        {"HELLO", {.caseInsensitive = true}, "say hello", true},
        {"\\d{3}", {}, "ab12c", false},
        {"\\d{3}", {}, "ab123", true},
        {"中文", {}, "说中文吗", true},
        {"", {}, "", true},
    };
    for (const auto& c : cases) {
        auto regex = Regex::compile(c.pattern, c.options);
        ASSERT_TRUE(regex.ok()) << c.pattern;
        EXPECT_EQ(regex->search(c.text), c.found) << c.pattern << " in " << c.text;
    }
}

TEST(Regex, MatchesReportUtf16RangesAndGroups) {
    auto regex = Regex::compile("(a)(x)?b");
    ASSERT_TRUE(regex.ok());
    EXPECT_EQ(regex->captureGroupCount(), 2u);
    // The emoji takes two UTF-16 units, so the second "ab" starts at 5.
    auto found = regex->matches("ab\xF0\x9F\x98\x80" "axb");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].range, (Range{0, 2}));
    EXPECT_EQ(found[0].text, "ab");
    ASSERT_EQ(found[0].groups.size(), 2u);
    EXPECT_EQ(found[0].groups[0], (Range{0, 1}));
    EXPECT_EQ(found[0].groups[1].location, kNotFound);
    EXPECT_EQ(found[1].range, (Range{4, 3}));
    EXPECT_EQ(found[1].text, "axb");
    EXPECT_EQ(found[1].groups[1], (Range{5, 1}));
}

TEST(Regex, InvalidUtf8InTheTextReadsAsReplacementCharacters) {
    auto regex = Regex::compile("b+");
    ASSERT_TRUE(regex.ok());
    auto found = regex->matches("a\xFF\xFE" "bb");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].range, (Range{3, 2}));
}

TEST(Regex, ReplaceAllFillsGroupReferences) {
    struct Case {
        std::string_view pattern;
        std::string_view text;
        std::string_view replacement;
        std::string_view expected;
    };
    const Case cases[] = {
        {"(\\w+)@(\\w+)", "ann@home, bob@work", "$2:$1", "home:ann, work:bob"},
        {"\\s+", "a  b\t\tc", " ", "a b c"},
        {"x", "abc", "y", "abc"},
        {"(\\d)", "a1", "\\$$1", "a$1"},
    };
    for (const auto& c : cases) {
        auto regex = Regex::compile(c.pattern);
        ASSERT_TRUE(regex.ok());
        auto replaced = regex->replaceAll(c.text, c.replacement);
        ASSERT_TRUE(replaced.ok()) << c.pattern;
        EXPECT_EQ(*replaced, c.expected);
    }
}

TEST(Regex, ReplacementNamingAMissingGroupIsAnError) {
    auto regex = Regex::compile("(a)");
    ASSERT_TRUE(regex.ok());
    auto replaced = regex->replaceAll("abc", "$7");
    ASSERT_FALSE(replaced.ok());
    EXPECT_EQ(replaced.error().code, Regex::kInvalidTemplate);
}

TEST(Regex, OneCompiledPatternServesSeveralThreads) {
    auto regex = Regex::compile("[0-9]+");
    ASSERT_TRUE(regex.ok());
    const Regex shared = *regex;
    std::vector<std::thread> threads;
    std::vector<std::size_t> counts(4);
    for (std::size_t t = 0; t < counts.size(); ++t) {
        threads.emplace_back([&shared, &counts, t] {
            for (int round = 0; round < 200; ++round) counts[t] += shared.matches("1 22 333").size();
        });
    }
    for (auto& thread : threads) thread.join();
    for (std::size_t count : counts) EXPECT_EQ(count, 600u);
}

} // namespace
} // namespace base
