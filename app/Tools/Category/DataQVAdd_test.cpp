#include "app/Tools/Category/DataQVAdd.h"

#include <gtest/gtest.h>


#include "platform/base/Array.h"
#include "platform/base/Bundle.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/base/testing/ZipFixture.h"

namespace {

using namespace std::literals;
using base::Data;

std::shared_ptr<Data> hexData(std::string_view hex) { return dataWithHexString(hex); }

const auto kAbc = Data::make("abc"sv);

// FIPS 180 and RFC 1319/1320/1321 values for "abc", in text and raw form.
TEST(DataQVAdd, DigestsMatchPublishedVectors) {
    // Plain function pointers pick the Data forms where the text forms of the
    // same names are declared too.
    struct Case {
        std::string (*text)(const Data&);
        std::shared_ptr<Data> (*raw)(const Data&);
        const char* hex;
    };
    const Case cases[] = {
        {md2String, md2Data, "da853b0d3f88d99b30283a69e6ded6bb"},
        {md4String, md4Data, "a448017aaf21d8525fc10ae87aa6729d"},
        {md5String, md5Data, "900150983cd24fb0d6963f7d28e17f72"},
        {sha1String, sha1Data, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {sha224String, sha224Data, "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
        {sha256String, sha256Data, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {sha384String, sha384Data,
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {sha512String, sha512Data,
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(c.text(*kAbc), c.hex);
        EXPECT_TRUE(c.raw(*kAbc)->isEqualToData(*hexData(c.hex)));
    }
    EXPECT_EQ(md5(*kAbc), md5String(*kAbc));
}

TEST(DataQVAdd, Crc32AsNumberAndText) {
    EXPECT_EQ(crc32String(*Data::make()), "00000000");
    EXPECT_EQ(crc32(*Data::make("123456789"sv)), 0xcbf43926u);
    EXPECT_EQ(crc32String(*Data::make("123456789"sv)), "cbf43926");
    EXPECT_EQ(crc32String(*Data::make("a"sv)), "e8b7be43");
}

// RFC 2202 / RFC 4231 test case 2 under every algorithm number.
TEST(DataQVAdd, HmacByAlgorithmNumber) {
    const auto message = Data::make("what do ya want for nothing?"sv);
    struct Case {
        std::uint32_t alg;
        std::string (*named)(const Data&, std::string_view);
        const char* hex;
    };
    const Case cases[] = {
        {0, hmacSHA1StringWithKey, "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {1, hmacMD5StringWithKey, "750c783e6ab0b503eaa86e310a5db738"},
        {2, hmacSHA256StringWithKey, "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {3, hmacSHA384StringWithKey,
         "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab21649"},
        {4, hmacSHA512StringWithKey,
         "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737"},
        {5, hmacSHA224StringWithKey, "a30e01098bc6dbbf45690f3a7e9e6d0f8bbea2a39e6148008fd05e44"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alg);
        EXPECT_EQ(hmacStringUsingAlg(*message, c.alg, "Jefe"), c.hex);
        EXPECT_EQ(c.named(*message, "Jefe"), c.hex);
        EXPECT_TRUE(hmacDataUsingAlg(*message, c.alg, *Data::make("Jefe"sv))->isEqualToData(*hexData(c.hex)));
    }
    EXPECT_EQ(hmacStringUsingAlg(*message, 6, "Jefe"), std::nullopt);
    EXPECT_EQ(hmacDataUsingAlg(*message, 6, *Data::make("Jefe"sv)), nullptr);
    EXPECT_EQ(hmacSHA1DataWithKey(*message, *Data::make("Jefe"sv))->length(), 20u);
}

TEST(DataQVAdd, HmacKeyTextEndsAtItsFirstNul) {
    const auto message = Data::make("what do ya want for nothing?"sv);
    EXPECT_EQ(hmacMD5StringWithKey(*message, "Jefe\0ignored"sv), "750c783e6ab0b503eaa86e310a5db738");
    // The raw key counts whole.
    EXPECT_FALSE(hmacMD5DataWithKey(*message, *Data::make("Jefe\0ignored"sv))
                     ->isEqualToData(*hexData("750c783e6ab0b503eaa86e310a5db738")));
}

TEST(DataQVAdd, AesFollowsKeyAndVectorRules) {
    // NIST SP 800-38A F.2.1: the cipher blocks come first, then the padding block.
    const auto key = hexData("2b7e151628aed2a6abf7158809cf4f3c");
    const auto iv = hexData("000102030405060708090a0b0c0d0e0f");
    const auto plain = hexData("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    auto encrypted = aes256EncryptWithKey(*plain, *key, *iv);
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(encrypted->length(), 48u);
    EXPECT_EQ(hexString(*encrypted).substr(0, 64), "7649ABAC8119B246CEE98E9B12E9197D5086CB9B507219EE95DB113A917678B2");
    EXPECT_TRUE(aes256DecryptWithkey(*encrypted, *key, *iv)->isEqualToData(*plain));

    // An empty vector is all zeros.
    const auto zeros = Data::make(std::vector<std::uint8_t>(16, 0));
    const auto key32 = Data::make("0123456789abcdef0123456789abcdef"sv);
    auto withEmpty = aes256EncryptWithKey(*kAbc, *key32, *Data::make());
    ASSERT_TRUE(withEmpty);
    EXPECT_TRUE(withEmpty->isEqualToData(*aes256EncryptWithKey(*kAbc, *key32, *zeros)));
    EXPECT_TRUE(aes256DecryptWithkey(*withEmpty, *key32, *Data::make())->isEqualToData(*kAbc));

    EXPECT_EQ(aes256EncryptWithKey(*kAbc, *Data::make(std::string(20, 'k')), *iv), nullptr);
    EXPECT_EQ(aes256EncryptWithKey(*kAbc, *key, *Data::make("short iv"sv)), nullptr);
    EXPECT_EQ(aes256DecryptWithkey(*Data::make("not blocks"sv), *key, *iv), nullptr);
}

TEST(DataQVAdd, TextConversions) {
    EXPECT_EQ(utf8String(*Data::make()), "");
    EXPECT_EQ(utf8String(*Data::make("你好"sv)), "你好");
    EXPECT_EQ(utf8String(*Data::make("\xff\xfe"sv)), std::nullopt);
    EXPECT_EQ(hexString(*Data::make("\x00\x0f\xab\xff"sv)), "000FABFF");
}

TEST(DataQVAdd, HexTextToBytes) {
    struct Case {
        std::string_view text;
        std::optional<std::string_view> bytes; // nothing: null
    };
    const Case cases[] = {
        {"000FABff", "\x00\x0f\xab\xff"sv},
        {"0a 1B  ff", "\x0a\x1b\xff"sv}, // spaces removed first
        {"abc", "\xab"sv},               // a last single character is dropped
        {"a", ""sv},
        {"zz", "\x00"sv},                // no hex digits: 0
        {"1g", "\x01"sv},                // the leading hex digits
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        auto data = dataWithHexString(c.text);
        if (!c.bytes) {
            EXPECT_EQ(data, nullptr);
        } else {
            ASSERT_TRUE(data);
            EXPECT_EQ(data->view(), *c.bytes);
        }
    }
}

TEST(DataQVAdd, JsonGivesOnlyArraysAndDictionaries) {
    EXPECT_TRUE(std::dynamic_pointer_cast<base::Dictionary>(jsonValueDecoded(*Data::make("{\"a\":1}"sv))));
    EXPECT_TRUE(std::dynamic_pointer_cast<base::Array>(jsonValueDecoded(*Data::make("[1,2]"sv))));
    EXPECT_EQ(jsonValueDecoded(*Data::make("3"sv)), nullptr);
    EXPECT_EQ(jsonValueDecoded(*Data::make("{\"a\":"sv)), nullptr);
    EXPECT_EQ(jsonValueDecoded(*Data::make()), nullptr);
}

TEST(DataQVAdd, GzipAndZlib) {
    const auto text = Data::make("gzip me, gzip me, gzip me, please"sv);
    auto gzip = gzipDeflate(*text);
    ASSERT_TRUE(gzip && gzip->length() > 2);
    EXPECT_EQ(gzip->bytes()[0], 0x1f);
    EXPECT_EQ(gzip->bytes()[1], 0x8b);
    auto zlib = zlibDeflate(*text);
    ASSERT_TRUE(zlib);

    EXPECT_TRUE(gzipInflate(*gzip)->isEqualToData(*text));
    EXPECT_TRUE(gzipInflate(*zlib)->isEqualToData(*text)); // gzip or zlib, by the header
    EXPECT_TRUE(zlibInflate(*zlib)->isEqualToData(*text));
    EXPECT_EQ(zlibInflate(*gzip), nullptr);
    EXPECT_EQ(gzipInflate(*text), nullptr);
    EXPECT_EQ(gzipInflate(*gzip->subdata({0, gzip->length() - 3})), nullptr);

    const auto empty = Data::make();
    for (auto* operation : {gzipInflate, gzipDeflate, zlibInflate, zlibDeflate}) {
        auto result = operation(*empty);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->empty());
    }
}

TEST(DataQVAdd, ReadsBundleResources) {
    base::testing::TempFolder folder;
    base::testing::writeBytes(folder / "table.bin", "\x01\x02\x03");
    base::Bundle::setResourcePath(folder.path());
    auto data = dataNamed("table.bin");
    auto missing = dataNamed("missing.bin");
    base::Bundle::setResourcePath({});
    ASSERT_TRUE(data);
    EXPECT_EQ(data->view(), "\x01\x02\x03");
    EXPECT_EQ(missing, nullptr);
}

} // namespace
