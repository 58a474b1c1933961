#include "app/Tools/Category/StringQVAdd.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/Array.h"
#include "platform/base/Bundle.h"
#include "platform/base/CharacterSet.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"

namespace {

// Published vectors: RFC 1319, 1320, 1321, FIPS 180, RFC 2202/4231, and the
// CRC-32 check value.
TEST(StringQVAdd, DigestsAreLowerCaseHexOfTheUtf8Bytes) {
    struct Case {
        std::string (*digest)(std::string_view);
        std::string_view text;
        std::string_view expected;
    };
    const Case cases[] = {
        {md2String, "", "8350e5a3e24c153df2275c9f80692773"},
        {md2String, "abc", "da853b0d3f88d99b30283a69e6ded6bb"},
        {md4String, "abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {md5String, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {md5String, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {sha1String, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {sha224String, "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
        {sha256String, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {sha384String, "abc",
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {sha512String, "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
         "454d4423643ce80e2a9ac94fa54ca49f"},
        {crc32String, "123456789", "cbf43926"},
        {crc32String, "", "00000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.digest(c.text), c.expected) << c.text;
}

TEST(StringQVAdd, Md5OfChineseTextDigestsItsUtf8Bytes) {
    const std::string text = "\xE6\x98\x9F\xE5\xB8\x81"; // 星币
    EXPECT_EQ(md5(text), md5String(text));
    EXPECT_EQ(md5(text), md5String(std::string_view(text.data(), text.size())));
    EXPECT_NE(md5(text), md5("??"));
}

TEST(StringQVAdd, HmacsTakeATextKey) {
    struct Case {
        std::string (*hmac)(std::string_view, std::string_view);
        std::string_view expected;
    };
    // RFC 2202 and RFC 4231 test case 2: key "Jefe".
    const Case cases[] = {
        {hmacMD5StringWithKey, "750c783e6ab0b503eaa86e310a5db738"},
        {hmacSHA1StringWithKey, "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {hmacSHA224StringWithKey, "a30e01098bc6dbbf45690f3a7e9e6d0f8bbea2a39e6148008fd05e44"},
        {hmacSHA256StringWithKey, "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {hmacSHA384StringWithKey,
         "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab21649"},
        {hmacSHA512StringWithKey,
         "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fd"
         "caeab1a34d4a6b4b636e070a38bce737"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.hmac("what do ya want for nothing?", "Jefe"), c.expected);
}

TEST(StringQVAdd, UrlEncodeKeepsTheUnreservedCharacters) {
    struct Case {
        std::string_view text;
        std::string_view expected;
    };
    const Case cases[] = {
        {"a-b.c_d~e", "a-b.c_d~e"},
        {"!#$&'()*+,/:;=?@[]", "%21%23%24%26%27%28%29%2A%2B%2C%2F%3A%3B%3D%3F%40%5B%5D"},
        {"a b", "a%20b"},
        {"\xE4\xB8\xAD", "%E4%B8%AD"},
    };
    for (const auto& c : cases) EXPECT_EQ(stringByURLEncode(c.text), c.expected) << c.text;
    EXPECT_EQ(stringByURLEncode("\xE4\xB8\xAD", base::TextEncoding::Gb18030), "%D6%D0");
    EXPECT_EQ(stringByURLEncode("\xE4\xB8\xAD", base::TextEncoding::IsoLatin1), std::nullopt);
}

TEST(StringQVAdd, UrlDecodeReadsPlusAsSpace) {
    struct Case {
        std::string_view text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"a+b", "a b"},
        {"a%2Bb", "a+b"},
        {"%E4%B8%AD+%E6%96%87", "\xE4\xB8\xAD \xE6\x96\x87"},
        {"50%", std::nullopt},
        {"%FF", std::nullopt}, // not UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(stringByURLDecode(c.text), c.expected) << c.text;
}

TEST(StringQVAdd, HtmlEscapesTheFiveCharacters) {
    struct Case {
        std::string_view text;
        std::string_view expected;
    };
    const Case cases[] = {
        {"", ""},
        {"plain \xE4\xB8\xAD", "plain \xE4\xB8\xAD"},
        {"<a href=\"x\">Tom & Jerry's</a>", "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&apos;s&lt;/a&gt;"},
        {"&amp;", "&amp;amp;"},
    };
    for (const auto& c : cases) EXPECT_EQ(stringByEscapingHTML(c.text), c.expected);
}

TEST(StringQVAdd, TrimmingAndBlankTests) {
    struct Case {
        std::string_view text;
        std::string_view trimmed;
        bool notBlank;
    };
    const Case cases[] = {
        {"  a b \n", "a b", true},
        {"\t\r\n", "", false},
        {"", "", false},
        {"\xE3\x80\x80x\xE3\x80\x80", "x", true}, // ideographic spaces
        {"x", "x", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringByTrim(c.text), c.trimmed);
        EXPECT_EQ(isNotBlank(c.text), c.notBlank);
    }
}

TEST(StringQVAdd, ContainsStringAndCharacterSet) {
    EXPECT_TRUE(containsString("hello", "ell"));
    EXPECT_FALSE(containsString("hello", "elo"));
    EXPECT_FALSE(containsString("hello", ""));
    auto vowels = base::CharacterSet::withCharactersInString("aeiou");
    EXPECT_TRUE(containsCharacterSet("xyz a", vowels.get()));
    EXPECT_FALSE(containsCharacterSet("xyz", vowels.get()));
    EXPECT_FALSE(containsCharacterSet("xyz a", nullptr));
}

TEST(StringQVAdd, JsonValueDecodedGivesContainersOnly) {
    auto dictionary = base::as<base::Dictionary>(jsonValueDecoded(R"({"a":[1,2],"b":"x"})"));
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->count(), 2u);
    EXPECT_TRUE(base::as<base::Array>(jsonValueDecoded("[1, 2, 3]")));
    for (std::string_view text : {"", "{", "[1,]", "12", "\"x\"", "null", "{\"a\":1} trailing"}) {
        EXPECT_FALSE(jsonValueDecoded(text)) << text;
    }
}

TEST(StringQVAdd, NumberValueReadsDecimalAndHexadecimal) {
    auto decimal = numberValue("42");
    ASSERT_TRUE(decimal);
    EXPECT_EQ(decimal->longLongValue(), 42);
    auto hex = numberValue(" 0x1F ");
    ASSERT_TRUE(hex);
    EXPECT_EQ(hex->longLongValue(), 31);
    EXPECT_FALSE(numberValue("abc"));
    EXPECT_FALSE(numberValue(""));
}

TEST(StringQVAdd, DataValueIsTheUtf8Bytes) {
    auto data = dataValue("\xE4\xB8\xAD");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->view(), "\xE4\xB8\xAD");
}

TEST(StringQVAdd, StringNamedReadsUtf8Resources) {
    base::testing::TempFolder folder;
    std::ofstream(folder / "notice.txt") << "\xE5\x85\xAC\xE5\x91\x8A";
    std::ofstream(folder / "broken.txt") << "\xFF\xFE";
    base::Bundle::setResourcePath(folder.path());
    EXPECT_EQ(stringNamed("notice.txt"), "\xE5\x85\xAC\xE5\x91\x8A");
    EXPECT_EQ(stringNamed("broken.txt"), std::nullopt);
    EXPECT_EQ(stringNamed("missing.txt"), std::nullopt);
    EXPECT_EQ(stringNamed("../notice.txt"), std::nullopt);
    base::Bundle::setResourcePath({});
}

TEST(StringQVAdd, SegmentStringGroupsDigitsInThrees) {
    struct Case {
        std::string_view digits;
        std::string_view expected;
    };
    const Case cases[] = {
        {"", ""},           {"1", "1"},           {"123", "123"},         {"1234", "1,234"},
        {"123456", "123,456"}, {"1234567", "1,234,567"}, {"12345678901", "12,345,678,901"},
    };
    for (const auto& c : cases) EXPECT_EQ(segmentString(c.digits), c.expected);
}

TEST(StringQVAdd, ScaleSuffixesOnNamesAndPaths) {
    struct Case {
        std::string_view name;
        double scale;
        std::string_view byName;
        std::string_view byPath;
    };
    const Case cases[] = {
        {"icon", 1, "icon", "icon"},
        {"icon", 2, "icon@2x", "icon@2x"},
        {"icon", 0.5, "icon", "icon"},
        {"icon", 1.0000001, "icon", "icon"}, // within float precision of 1
        {"icon", 1.5, "icon@1.5x", "icon@1.5x"},
        {"a.png", 3, "a.png@3x", "a@3x.png"},
        {"dir/a.b/c", 2, "dir/a.b/c@2x", "dir/a.b/c@2x"},
        {"dir/.hidden", 2, "dir/.hidden@2x", "dir/.hidden@2x"},
        {"dir/", 2, "dir/", "dir/"},
        {"", 2, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringByAppendingNameScale(c.name, c.scale), c.byName) << c.name << " " << c.scale;
        EXPECT_EQ(stringByAppendingPathScale(c.name, c.scale), c.byPath) << c.name << " " << c.scale;
    }
}

TEST(StringQVAdd, PathScaleReadsTheLastSuffix) {
    struct Case {
        std::string_view path;
        double scale;
    };
    const Case cases[] = {
        {"icon@3x.png", 3}, {"icon@1.5x", 1.5}, {"a@2x@3x.png", 3}, {"a.png", 1},      {"a@2x.png/", 1},
        {"", 1},            {"dir/icon@2x", 2}, {"icon@x.png", 1},  {"icon@2xs.png", 1}, {"skin@2x.bundle/a.png", 1},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(pathScale(c.path), c.scale) << c.path;
}

TEST(StringQVAdd, UuidsAreNewEachTime) {
    std::string first = stringWithUUID();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_NE(first, stringWithUUID());
}

} // namespace
