#include "platform/base/Cipher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base {
namespace {

using namespace std::literals;

std::vector<std::uint8_t> hex(std::string_view text) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

std::vector<std::uint8_t> cipherBytes(std::string_view text) { return {text.begin(), text.end()}; }

const auto kNistIv = hex("000102030405060708090a0b0c0d0e0f");
const auto kNistPlain = hex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");

// NIST SP 800-38A, F.2.1, F.2.3 and F.2.5 (CBC-AES128, -AES192, -AES256).
TEST(Cipher, AesCbcMatchesNistVectors) {
    struct Case {
        const char* key;
        const char* cipher;
    };
    const Case cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c",
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
         "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
         "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
         "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
         "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto encrypted = aesCbcEncrypt(hex(c.key), kNistIv, kNistPlain, CipherPadding::none);
        ASSERT_TRUE(encrypted.ok());
        EXPECT_EQ(*encrypted, hex(c.cipher));
        auto decrypted = aesCbcDecrypt(hex(c.key), kNistIv, hex(c.cipher), CipherPadding::none);
        ASSERT_TRUE(decrypted.ok());
        EXPECT_EQ(*decrypted, kNistPlain);

        // With PKCS#7 the same blocks come first, then one whole block of padding.
        auto padded = aesCbcEncrypt(hex(c.key), kNistIv, kNistPlain);
        ASSERT_TRUE(padded.ok());
        ASSERT_EQ(padded->size(), kNistPlain.size() + 16);
        EXPECT_TRUE(std::equal(encrypted->begin(), encrypted->end(), padded->begin()));
        EXPECT_EQ(*aesCbcDecrypt(hex(c.key), kNistIv, *padded), kNistPlain);
    }
}

// FIPS 81's ECB example and the textbook single-block example.
TEST(Cipher, DesEcbMatchesPublishedVectors) {
    auto fips81 = desEcbEncrypt(hex("0123456789abcdef"), cipherBytes("Now is the time for all "), CipherPadding::none);
    ASSERT_TRUE(fips81.ok());
    EXPECT_EQ(*fips81, hex("3fa40e8a984d48156a271787ab8883f9893d51ec4b563b53"));
    auto block = desEcbEncrypt(hex("133457799bbcdff1"), hex("0123456789abcdef"), CipherPadding::none);
    ASSERT_TRUE(block.ok());
    EXPECT_EQ(*block, hex("85e813540f0ab405"));
    EXPECT_EQ(*desEcbDecrypt(hex("133457799bbcdff1"), hex("85e813540f0ab405"), CipherPadding::none),
              hex("0123456789abcdef"));
}

TEST(Cipher, RoundTripsEveryLengthAroundTheBlockSize) {
    const auto aesKey = hex("000102030405060708090a0b0c0d0e0f1011121314151617");
    const auto desKey = cipherBytes("legacy!!");
    for (std::size_t length = 0; length <= 33; ++length) {
        std::vector<std::uint8_t> plain(length, static_cast<std::uint8_t>(length));
        auto aes = aesCbcEncrypt(aesKey, kNistIv, plain);
        ASSERT_TRUE(aes.ok());
        EXPECT_EQ(aes->size(), (length / 16 + 1) * 16);
        EXPECT_EQ(*aesCbcDecrypt(aesKey, kNistIv, *aes), plain);
        auto des = desEcbEncrypt(desKey, plain);
        ASSERT_TRUE(des.ok());
        EXPECT_EQ(des->size(), (length / 8 + 1) * 8);
        EXPECT_EQ(*desEcbDecrypt(desKey, *des), plain);
    }
}

TEST(Cipher, WeakDesKeyStillWorks) {
    const std::vector<std::uint8_t> zeroKey(8, 0); // a weak key: legacy peers pad short keys with zeros
    auto encrypted = desEcbEncrypt(zeroKey, cipherBytes("secret"));
    ASSERT_TRUE(encrypted.ok());
    EXPECT_EQ(*desEcbDecrypt(zeroKey, *encrypted), cipherBytes("secret"));
}

TEST(Cipher, RefusesBadArgumentsWithClearErrors) {
    const auto key16 = std::vector<std::uint8_t>(16, 1);
    const auto iv = std::vector<std::uint8_t>(16, 2);
    struct Case {
        const char* what;
        Result<std::vector<std::uint8_t>> result;
        CipherError code;
    };
    const Case cases[] = {
        {"20-byte AES key", aesCbcEncrypt(std::vector<std::uint8_t>(20, 1), iv, cipherBytes("x")), kCipherBadKeyLength},
        {"empty AES key", aesCbcDecrypt({}, iv, std::vector<std::uint8_t>(16)), kCipherBadKeyLength},
        {"8-byte IV", aesCbcEncrypt(key16, std::vector<std::uint8_t>(8), cipherBytes("x")), kCipherBadIvLength},
        {"partial block", aesCbcDecrypt(key16, iv, std::vector<std::uint8_t>(15)), kCipherBadInputLength},
        {"unpadded partial block", aesCbcEncrypt(key16, iv, cipherBytes("x"), CipherPadding::none), kCipherBadInputLength},
        {"wrong key's padding", aesCbcDecrypt(std::vector<std::uint8_t>(16, 9), iv, *aesCbcEncrypt(key16, iv, cipherBytes("x"))),
         kCipherBadPadding},
        {"7-byte DES key", desEcbEncrypt(std::vector<std::uint8_t>(7), cipherBytes("x")), kCipherBadKeyLength},
        {"DES partial block", desEcbDecrypt(std::vector<std::uint8_t>(8), std::vector<std::uint8_t>(12)),
         kCipherBadInputLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.result.ok());
        EXPECT_EQ(c.result.error().domain, kCipherErrorDomain);
        EXPECT_EQ(c.result.error().code, c.code);
    }
}

// RFC 5652, section 6.3: n bytes of value n, always at least one.
TEST(Pkcs7, PadsAndUnpadsAsTheRfcSays) {
    EXPECT_EQ(pkcs7Pad(cipherBytes("abc"), 8), cipherBytes("abc\x05\x05\x05\x05\x05"));
    EXPECT_EQ(pkcs7Pad(cipherBytes("abcdefgh"), 8), cipherBytes("abcdefgh\x08\x08\x08\x08\x08\x08\x08\x08"));
    EXPECT_EQ(pkcs7Pad({}, 4), cipherBytes("\x04\x04\x04\x04"));
    EXPECT_EQ(*pkcs7Unpad(cipherBytes("abc\x05\x05\x05\x05\x05"), 8), cipherBytes("abc"));

    const std::vector<std::uint8_t> bad[] = {
        cipherBytes("abc\x05\x05\x05\x04\x05"), // one padding byte differs
        cipherBytes("abcdefg\x00"sv),           // zero is no padding length
        cipherBytes("abcdefg\x09"),             // longer than the block
        cipherBytes("abc\x01"),                 // not a whole block
        {},
    };
    for (const auto& b : bad) EXPECT_FALSE(pkcs7Unpad(b, 8).has_value());
}

} // namespace
} // namespace base
