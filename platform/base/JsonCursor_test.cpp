#include "platform/base/JsonCursor.h"

#include <gtest/gtest.h>

#include "platform/base/Values.h"

namespace base::detail {
namespace {

// Passing over a value accepts and refuses exactly what building it does,
// with the same error at the same place.
TEST(JsonCursor, SkippingAgreesWithBuilding) {
    const std::string cases[] = {
        R"({"a": [1, -2.5e3, true, false, null, "x\n\u00e9\ud83d\ude00"], "b": {}})",
        "[]",
        "[1,]",
        R"({"a" 1})",
        R"({"a": 1,})",
        R"(["\x"])",
        R"(["\ud83d"])",
        "[\"\xC3\x28\"]",
        "[\"a\tb\"]",
        "[01]",
        "[1e400]",
        "[1e-400]",
        "[-]",
        "[tru]",
        "[nul]",
        "[+1]",
        std::string(600, '[') + std::string(600, ']'),
        "[\"unterminated",
        "{\"a\":",
    };
    JsonReadingOptions options;
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        JsonCursor building(text, options);
        ASSERT_TRUE(building.start());
        bool built = building.readValue(0) != nullptr && building.finish();
        JsonCursor skipping(text, options);
        ASSERT_TRUE(skipping.start());
        bool skipped = skipping.skipValue(0) && skipping.finish();
        EXPECT_EQ(built, skipped);
        if (!built && !skipped) {
            EXPECT_EQ(building.error().code, skipping.error().code);
            EXPECT_EQ(building.error().localizedDescription(), skipping.error().localizedDescription());
        }
    }
}

// Strings are scanned several bytes at a time: every special character at
// every position of a word must still be seen.
TEST(JsonCursor, FindsSpecialCharactersAtEveryPosition) {
    const std::pair<std::string, std::string> specials[] = {
        {"\\\"", "\""},
        {"\\\\", "\\"},
        {"\\n", "\n"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    JsonReadingOptions options;
    for (std::size_t before = 0; before < 20; ++before) {
        for (const auto& [written, meant] : specials) {
            std::string text = "\"" + std::string(before, 'a') + written + std::string(before % 9, 'b') + "\"";
            SCOPED_TRACE(text);
            JsonCursor cursor(text, options);
            std::string_view read;
            ASSERT_TRUE(cursor.start());
            ASSERT_TRUE(cursor.readString(read));
            EXPECT_EQ(read, std::string(before, 'a') + meant + std::string(before % 9, 'b'));
            EXPECT_TRUE(cursor.finish());
        }
        // A control character or a bad byte is refused wherever it falls,
        // and the error names its place.
        const std::pair<std::string, std::size_t> refused[] = {
            {"\x01", 0}, {"\x7F\xFF", 1}, {"\xC0\xAF", 0}, {"\xED\xA0\x80", 0}};
        for (const auto& [bad, offset] : refused) {
            std::string text = "\"" + std::string(before, 'a') + bad + "\"";
            JsonCursor cursor(text, options);
            std::string_view read;
            ASSERT_TRUE(cursor.start());
            EXPECT_FALSE(cursor.readString(read));
            std::string where = "(byte " + std::to_string(1 + before + offset) + ")";
            EXPECT_NE(cursor.error().localizedDescription().find(where), std::string::npos)
                << cursor.error().localizedDescription() << " wanted " << where;
        }
    }
}

TEST(JsonCursor, NumbersKeepTheirKind) {
    struct Case {
        const char* text;
        NumberKind kind;
        const char* value;
    };
    const Case cases[] = {
        {"0", NumberKind::Int64, "0"},
        {"-9223372036854775808", NumberKind::Int64, "-9223372036854775808"},
        {"9223372036854775808", NumberKind::UInt64, "9223372036854775808"},
        {"18446744073709551616", NumberKind::Double, "18446744073709551616"},
        {"-9223372036854775809", NumberKind::Double, "-9223372036854775808"},
        {"2.5", NumberKind::Double, "2.5"},
        {"1E2", NumberKind::Double, "100"},
    };
    JsonReadingOptions options;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonCursor cursor(c.text, options);
        JsonNumber number;
        ASSERT_TRUE(cursor.start());
        ASSERT_TRUE(cursor.readNumber(number));
        EXPECT_EQ(number.kind, c.kind);
        EXPECT_EQ(number.make()->stringValue(), c.value);
    }
}

} // namespace
} // namespace base::detail
