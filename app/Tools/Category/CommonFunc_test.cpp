#include "app/Tools/Category/CommonFunc.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Data.h"

namespace {

using namespace std::literals;
using base::Data;

struct CommonFuncBase64Vector {
    std::string_view plain;
    std::string_view encoded;
};

// RFC 4648, section 10.
const CommonFuncBase64Vector kCommonFuncBase64Vectors[] = {
    {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(CommonFunc, Base64MatchesRfc4648InEveryForm) {
    for (const CommonFuncBase64Vector& v : kCommonFuncBase64Vectors) {
        SCOPED_TRACE(std::string(v.plain));
        EXPECT_EQ(CommonFunc::base64StringFromText(v.plain), v.encoded);
        EXPECT_EQ(CommonFunc::base64EncodedStringFrom(*Data::make(v.plain)), v.encoded);
        EXPECT_EQ(CommonFunc::textFromBase64String(v.encoded), v.plain);
        auto decoded = CommonFunc::dataWithBase64EncodedString(v.encoded);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->view(), v.plain);
    }
    EXPECT_EQ(CommonFunc::base64StringFromText("你好"), "5L2g5aW9");
    EXPECT_EQ(CommonFunc::textFromBase64String("5L2g5aW9"), "你好");
}

TEST(CommonFunc, StrictDecoderRefusesWhatIsNotBase64) {
    struct Case {
        std::string_view text;
        std::optional<std::string_view> bytes; // nothing: null
    };
    const Case cases[] = {
        {"Zm9v*", std::nullopt},             // a character outside the alphabet
        {"Zm9vY", std::nullopt},             // one character left over
        {"Zm9v\xc3\xa9", std::nullopt},      // not ASCII
        {"Zm9v=Zm9v", "foofoo"sv},           // "=" skipped wherever it stands
        {" Zm9v\tYm\r\nFy\v\f", "foobar"sv}, // and white space too
        {"Zm9vYg", "foob"sv},                // no padding needed
        {"", ""sv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        auto data = CommonFunc::dataWithBase64EncodedString(c.text);
        if (!c.bytes) {
            EXPECT_EQ(data, nullptr);
        } else {
            ASSERT_TRUE(data);
            EXPECT_EQ(data->view(), *c.bytes);
        }
    }
    EXPECT_EQ(CommonFunc::textFromBase64String("Zm9v*"), std::nullopt);
    EXPECT_EQ(CommonFunc::textFromBase64String("//79"), std::nullopt); // decodes, but not UTF-8
    EXPECT_EQ(CommonFunc::textFromBase64String(""), "");
}

// FIPS 81's ECB example; the key text carries the raw key bytes.
TEST(CommonFunc, DesMatchesThePublishedVector) {
    const auto key = "\x01\x23\x45\x67\x89\xab\xcd\xef"sv;
    auto encrypted = CommonFunc::DESEncrypt(*Data::make("Now is the time for all "sv), key);
    ASSERT_TRUE(encrypted);
    ASSERT_EQ(encrypted->length(), 32u); // three blocks and one of padding
    EXPECT_EQ(encrypted->subdata({0, 24})->hexString(), "3fa40e8a984d48156a271787ab8883f9893d51ec4b563b53");
    EXPECT_EQ(CommonFunc::DESDecrypt(*encrypted, key)->view(), "Now is the time for all ");
}

TEST(CommonFunc, DesKeyIsTheFirstEightBytesPaddedWithZeros) {
    const auto plain = Data::make("legacy peer"sv);
    EXPECT_TRUE(CommonFunc::DESEncrypt(*plain, "abc")->isEqualToData(*CommonFunc::DESEncrypt(*plain, "abc\0\0\0\0\0"sv)));
    EXPECT_TRUE(CommonFunc::DESEncrypt(*plain, "12345678tail")->isEqualToData(*CommonFunc::DESEncrypt(*plain, "12345678")));
    EXPECT_FALSE(CommonFunc::DESEncrypt(*plain, "12345678")->isEqualToData(*CommonFunc::DESEncrypt(*plain, "12345677")));
    // DES ignores each key byte's lowest (parity) bit: '8' and '9' make the same key.
    EXPECT_TRUE(CommonFunc::DESEncrypt(*plain, "12345678")->isEqualToData(*CommonFunc::DESEncrypt(*plain, "12345679")));
    EXPECT_EQ(CommonFunc::DESDecrypt(*Data::make("not 8n"sv), "key"), nullptr);
}

// Expected values worked out separately from the published steps.
TEST(CommonFunc, IntegerHashes) {
    EXPECT_EQ(CommonFunc::hashWithLong(0), 0xf7e009772aeaa2abull);
    EXPECT_EQ(CommonFunc::hashWithLong(1), 0x15515fbcull);
    EXPECT_EQ(CommonFunc::hashWithLong(42), 0x37f576bfbull);
    EXPECT_EQ(CommonFunc::hashWithLong(~0ull), 0xf7e009771fbbf8eaull);
    EXPECT_EQ(CommonFunc::hashWithInteger(1, 2), 0x15515a81100b5eaaull);
    // Only the first value's low 32 bits survive the shift.
    EXPECT_EQ(CommonFunc::hashWithInteger(0x123456789ull, 0), 0x244289268082024full);
    EXPECT_EQ(CommonFunc::hashWithInteger(0x123456789ull, 0), CommonFunc::hashWithInteger(0x23456789ull, 0));

    const std::vector<std::uint64_t> values = {1, 2, 3};
    EXPECT_EQ(CommonFunc::hashWithIntegerArray(values), 0x7288b4b2929b2861ull);
    EXPECT_EQ(CommonFunc::hashWithIntegerArray(values.data(), 1), 1u);
    EXPECT_EQ(CommonFunc::hashWithIntegerArray(values.data(), 0), 0u);
}

} // namespace
