#include "platform/base/Base64.h"

#include <gtest/gtest.h>

namespace base {
namespace {

std::string decoded(std::string_view text, const Base64Options& options = {}) {
    auto bytes = base64Decode(text, options);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<invalid>";
}

TEST(Base64, KnownVectorsBothWays) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    const Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases) {
        EXPECT_EQ(base64Encode(std::string_view(c.plain)), c.encoded);
        EXPECT_EQ(decoded(c.encoded), c.plain);
    }
}

TEST(Base64, OptionsAndLenientWhitespace) {
    const std::string bytes = "\xFB\xFF\xBF";
    EXPECT_EQ(base64Encode(bytes), "+/+/");
    EXPECT_EQ(base64Encode(bytes, {.urlSafe = true}), "-_-_");
    EXPECT_EQ(base64Encode(std::string_view("f"), {.padding = false}), "Zg");
    EXPECT_EQ(base64Encode(std::string_view("foobarfoobar"), {.lineLength = 8}), "Zm9vYmFy\nZm9vYmFy");
    EXPECT_EQ(decoded("Zm9v\n YmFy\r\n"), "foobar");
    EXPECT_EQ(decoded("Zg"), "f");
    EXPECT_EQ(decoded("-_-_", {.urlSafe = true}), bytes);
}

TEST(Base64, RejectsDamagedText) {
    for (const char* bad : {"Z", "Zg=", "Zg===", "Zm9v!", "Zg==Zg==", "=Zg=", "-_-_"}) {
        EXPECT_EQ(decoded(bad), "<invalid>") << bad;
    }
}

} // namespace
} // namespace base
