#include "platform/ui/DataDetector.h"

#include <gtest/gtest.h>

#include "platform/typeset/AttributedString.h"

namespace {

TEST(DataDetectorTest, FindsLinksAndPhoneNumbersOfTheAskedTypes) {
    struct Case {
        const char* text;
        std::int64_t types;
        std::vector<std::pair<std::int64_t, base::Range>> expected;
    };
    const auto link = ui::kTextCheckingTypeLink, phone = ui::kTextCheckingTypePhoneNumber;
    const std::vector<Case> cases = {
        {"看 https://a.example/x?y=1。", link, {{link, {2, 23}}}},
        {"see www.example.com, ok", link, {{link, {4, 15}}}},
        {"not a link: http://", link, {}},
        {"call 400-820-8820 or http://b.example", link | phone, {{phone, {5, 12}}, {link, {21, 16}}}},
        {"call 400-820-8820", link, {}},
        {"2026-12-14 at 5 Main Street", ui::kTextCheckingTypeDate | ui::kTextCheckingTypeAddress, {}},
    };
    for (const auto& c : cases) {
        auto found = ui::DataDetector(c.types).matches(typeset::toUtf16(c.text));
        ASSERT_EQ(found.size(), c.expected.size()) << c.text;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].resultType, c.expected[i].first) << c.text;
            EXPECT_EQ(found[i].range.location, c.expected[i].second.location) << c.text;
            EXPECT_EQ(found[i].range.length, c.expected[i].second.length) << c.text;
        }
    }
    EXPECT_EQ(ui::DataDetector(link).matches(u"www.example.com")[0].url, "http://www.example.com");
}

} // namespace
