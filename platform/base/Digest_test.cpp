#include "platform/base/Digest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base {
namespace {

using A = DigestAlgorithm;

const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";
const std::string kAlphanumeric = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const std::string kDigits80 = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
const std::string k448Bits = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
const std::string k896Bits =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";
const std::string kMillionA(1'000'000, 'a');

struct Vector {
    A algorithm;
    const std::string& message;
    const char* hex;
};

const std::string kEmpty;
const std::string kA = "a";
const std::string kAbc = "abc";
const std::string kMessageDigest = "message digest";

// RFC 1319 (MD2), RFC 1320 (MD4), RFC 1321 (MD5), FIPS 180 examples (SHA).
const Vector kVectors[] = {
    {A::md2, kEmpty, "8350e5a3e24c153df2275c9f80692773"},
    {A::md2, kA, "32ec01ec4a6dac72c0ab96fb34c0b5d1"},
    {A::md2, kAbc, "da853b0d3f88d99b30283a69e6ded6bb"},
    {A::md2, kMessageDigest, "ab4f496bfb2a530b219ff33031fe06b0"},
    {A::md2, kAlphabet, "4e8ddff3650292ab5a4108c3aa47940b"},
    {A::md2, kAlphanumeric, "da33def2a42df13975352846c30338cd"},
    {A::md2, kDigits80, "d5976f79d83d3a0dc9806c3c66f3efd8"},
    {A::md4, kEmpty, "31d6cfe0d16ae931b73c59d7e0c089c0"},
    {A::md4, kA, "bde52cb31de33e46245e05fbdbd6fb24"},
    {A::md4, kAbc, "a448017aaf21d8525fc10ae87aa6729d"},
    {A::md4, kMessageDigest, "d9130a8164549fe818874806e1c7014b"},
    {A::md4, kAlphabet, "d79e1c308aa5bbcdeea8ed63df412da9"},
    {A::md4, kAlphanumeric, "043f8582f241db351ce627e153e7f0e4"},
    {A::md4, kDigits80, "e33b4ddc9c38f2199c3e7b164fcc0536"},
    {A::md5, kEmpty, "d41d8cd98f00b204e9800998ecf8427e"},
    {A::md5, kA, "0cc175b9c0f1b6a831c399e269772661"},
    {A::md5, kAbc, "900150983cd24fb0d6963f7d28e17f72"},
    {A::md5, kMessageDigest, "f96b697d7cb7938d525a2f31aaf161d0"},
    {A::md5, kAlphabet, "c3fcd3d76192e4007dfb496cca67e13b"},
    {A::md5, kAlphanumeric, "d174ab98d277d9f5a5611c2c9f419d9f"},
    {A::md5, kDigits80, "57edf4a22be3c955ac49da2e2107b67a"},
    {A::md5, kMillionA, "7707d6ae4e027c70eea2a935c2296f21"},
    {A::sha1, kEmpty, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {A::sha1, kAbc, "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {A::sha1, k448Bits, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {A::sha1, kMillionA, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {A::sha224, kAbc, "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
    {A::sha224, k448Bits, "75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525"},
    {A::sha224, kMillionA, "20794655980c91d8bbb4c1ea97618a4bf03f42581948b2ee4ee7ad67"},
    {A::sha256, kEmpty, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {A::sha256, kAbc, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {A::sha256, k448Bits, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {A::sha256, kMillionA, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {A::sha384, kAbc,
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
    {A::sha384, k896Bits,
     "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
    {A::sha512, kAbc,
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    {A::sha512, k896Bits,
     "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
};

TEST(Digest, MatchesPublishedVectors) {
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(std::string(v.hex));
        EXPECT_EQ(digest(v.algorithm, v.message).hex(), v.hex);
        EXPECT_EQ(digest(v.algorithm, v.message).size(), digestLength(v.algorithm));
    }
}

TEST(Digest, HasherFedInUnevenPiecesMatchesOneShot) {
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(std::string(v.hex));
        Hasher hasher(v.algorithm);
        std::size_t at = 0;
        for (std::size_t piece = 1; at < v.message.size(); piece = piece * 3 + 1) {
            const std::size_t take = std::min(piece, v.message.size() - at);
            hasher.update(std::string_view(v.message).substr(at, take));
            at += take;
        }
        EXPECT_EQ(hasher.finish().hex(), v.hex);
        // finish() starts over: the next message is hashed on its own.
        hasher.update("abc");
        EXPECT_EQ(hasher.finish(), digest(v.algorithm, "abc"));
    }
}

TEST(Digest, ShorthandsAndByteFormsAgree) {
    const std::vector<std::uint8_t> bytes = {'a', 'b', 'c'};
    EXPECT_EQ(md5(bytes), md5("abc"));
    EXPECT_EQ(sha256(bytes).hex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha1("abc").toVector().size(), 20u);
    EXPECT_FALSE(md5("abc") == md4("abc"));
}

struct HmacVector {
    A algorithm;
    std::string key;
    std::string message;
    const char* hex;
};

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

// RFC 2202 (MD5, SHA-1) and RFC 4231 (SHA-2) test cases 1, 2, 3 and the long-key case.
TEST(Hmac, MatchesPublishedVectors) {
    const std::string hiThere = "Hi There";
    const std::string jefe = "what do ya want for nothing?";
    const std::string longKey = "Test Using Larger Than Block-Size Key - Hash Key First";
    const HmacVector vectors[] = {
        {A::md5, repeat('\x0b', 16), hiThere, "9294727a3638bb1c13f48ef8158bfc9d"},
        {A::md5, "Jefe", jefe, "750c783e6ab0b503eaa86e310a5db738"},
        {A::md5, repeat('\xaa', 16), repeat('\xdd', 50), "56be34521d144c88dbb8c733f0e8b3f6"},
        {A::md5, repeat('\xaa', 80), longKey, "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {A::sha1, repeat('\x0b', 20), hiThere, "b617318655057264e28bc0b6fb378c8ef146be00"},
        {A::sha1, "Jefe", jefe, "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {A::sha1, repeat('\xaa', 20), repeat('\xdd', 50), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {A::sha1, repeat('\xaa', 80), longKey, "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {A::sha224, repeat('\x0b', 20), hiThere, "896fb1128abbdf196832107cd49df33f47b4b1169912ba4f53684b22"},
        {A::sha224, "Jefe", jefe, "a30e01098bc6dbbf45690f3a7e9e6d0f8bbea2a39e6148008fd05e44"},
        {A::sha224, repeat('\xaa', 131), longKey, "95e9a0db962095adaebe9b2d6f0dbce2d499f112f2d2b7273fa6870e"},
        {A::sha256, repeat('\x0b', 20), hiThere, "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {A::sha256, "Jefe", jefe, "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {A::sha256, repeat('\xaa', 131), longKey, "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {A::sha384, repeat('\x0b', 20), hiThere,
         "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6"},
        {A::sha384, "Jefe", jefe,
         "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab21649"},
        {A::sha384, repeat('\xaa', 131), longKey,
         "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c60c2ef6ab4030fe8296248df163f44952"},
        {A::sha512, repeat('\x0b', 20), hiThere,
         "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f1702e696c203a126854"},
        {A::sha512, "Jefe", jefe,
         "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737"},
        {A::sha512, repeat('\xaa', 131), longKey,
         "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0aec8b915a985d786598"},
    };
    for (const HmacVector& v : vectors) {
        SCOPED_TRACE(std::string(v.hex));
        EXPECT_EQ(hmac(v.algorithm, v.key, v.message).hex(), v.hex);
    }
}

// No RFC publishes HMAC vectors for the legacy MD2 and MD4; check them against
// RFC 2104's definition, H((K ^ opad) || H((K ^ ipad) || m)), built here from
// the plain digests (both hashes take 64-byte blocks in HMAC's sense; MD2's
// block is 16 bytes).
TEST(Hmac, LegacyDigestsFollowTheDefinition) {
    struct Case {
        A algorithm;
        std::size_t block;
    };
    for (Case c : {Case{A::md2, 16}, Case{A::md4, 64}}) {
        for (const std::string& key : {std::string("key"), repeat('k', 100)}) {
            const std::string message = "The quick brown fox jumps over the lazy dog";
            std::string k = key.size() > c.block ? std::string(reinterpret_cast<const char*>(digest(c.algorithm, key).bytes().data()),
                                                               digestLength(c.algorithm))
                                                 : key;
            k.resize(c.block, '\0');
            std::string inner, outer;
            for (char byte : k) {
                inner.push_back(static_cast<char>(byte ^ 0x36));
                outer.push_back(static_cast<char>(byte ^ 0x5c));
            }
            const auto innerDigest = digest(c.algorithm, inner + message);
            outer.append(reinterpret_cast<const char*>(innerDigest.bytes().data()), innerDigest.size());
            EXPECT_EQ(hmac(c.algorithm, key, message), digest(c.algorithm, outer));
        }
    }
}

} // namespace
} // namespace base
