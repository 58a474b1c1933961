#include "platform/base/Compression.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace base {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes compressionBytes(std::string_view text) { return {text.begin(), text.end()}; }

void appendLittle(Bytes& out, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void appendBig32(Bytes& out, std::uint32_t value) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// RFC 1951, 3.2.4: one final stored block, made by hand so decoding is checked
// against the format rather than against the compressor.
Bytes storedDeflate(const Bytes& data) {
    Bytes out = {0x01};
    appendLittle(out, static_cast<std::uint32_t>(data.size()), 2);
    appendLittle(out, static_cast<std::uint32_t>(~data.size() & 0xffff), 2);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::uint32_t adler32(const Bytes& data) { // RFC 1950, 8.2
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

Bytes storedZlib(const Bytes& data) {
    Bytes out = {0x78, 0x01};
    const Bytes body = storedDeflate(data);
    out.insert(out.end(), body.begin(), body.end());
    appendBig32(out, adler32(data));
    return out;
}

Bytes storedGzip(const Bytes& data) {
    Bytes out = {0x1f, 0x8b, 0x08, 0x00, 0, 0, 0, 0, 0x00, 0x03};
    const Bytes body = storedDeflate(data);
    out.insert(out.end(), body.begin(), body.end());
    appendLittle(out, crc32(data), 4);
    appendLittle(out, static_cast<std::uint32_t>(data.size()), 4);
    return out;
}

Bytes randomBytes(std::size_t length, unsigned seed) {
    std::mt19937 random(seed);
    Bytes out(length);
    for (auto& b : out) b = static_cast<std::uint8_t>(random());
    return out;
}

// The CRC catalogue's check value and two well-known strings.
TEST(Crc32, MatchesPublishedValues) {
    EXPECT_EQ(crc32(""), 0u);
    EXPECT_EQ(crc32("123456789"), 0xcbf43926u);
    EXPECT_EQ(crc32("The quick brown fox jumps over the lazy dog"), 0x414fa339u);
    EXPECT_EQ(crc32("a"), 0xe8b7be43u);
}

TEST(Crc32, ContinuesOverPieces) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    for (std::size_t cut = 0; cut <= text.size(); cut += 7) {
        EXPECT_EQ(crc32(std::string_view(text).substr(cut), crc32(std::string_view(text).substr(0, cut))),
                  crc32(text));
    }
}

TEST(Compression, DecodesHandMadeStoredStreams) {
    const Bytes data = compressionBytes("stored, not compressed");
    EXPECT_EQ(*decompress(storedDeflate(data), CompressionFormat::raw), data);
    EXPECT_EQ(*decompress(storedZlib(data), CompressionFormat::zlib), data);
    EXPECT_EQ(*decompress(storedGzip(data), CompressionFormat::gzip), data);
    EXPECT_EQ(*decompressGzipOrZlib(storedZlib(data)), data);
    EXPECT_EQ(*decompressGzipOrZlib(storedGzip(data)), data);
}

TEST(Compression, RoundTripsInEveryFormat) {
    const Bytes inputs[] = {
        {},
        compressionBytes("a"),
        compressionBytes("{\"code\":0,\"msg\":\"ok\",\"data\":[1,2,3]}"),
        randomBytes(1 << 20, 7), // incompressible: output a little larger than input
        Bytes(4 << 20, 'z'),     // very compressible
    };
    for (CompressionFormat format : {CompressionFormat::gzip, CompressionFormat::zlib, CompressionFormat::raw}) {
        for (const Bytes& input : inputs) {
            auto packed = compress(input, format);
            ASSERT_TRUE(packed.ok());
            auto unpacked = decompress(*packed, format);
            ASSERT_TRUE(unpacked.ok()) << unpacked.error().description();
            EXPECT_EQ(*unpacked, input);
            if (format != CompressionFormat::raw) {
                EXPECT_EQ(*decompressGzipOrZlib(*packed), input);
            }
        }
    }
    EXPECT_LT(compress(Bytes(4 << 20, 'z'), CompressionFormat::gzip)->size(), 10000u);
    EXPECT_EQ(*decompress(*compress(compressionBytes("level nine"), CompressionFormat::zlib, 9), CompressionFormat::zlib),
              compressionBytes("level nine"));
}

TEST(Compression, DetectsTheWrappingFromTheHeader) {
    const Bytes text = compressionBytes("detect me, detect me, detect me");
    EXPECT_EQ(detectCompressionFormat(*compress(text, CompressionFormat::gzip)), CompressionFormat::gzip);
    EXPECT_EQ(detectCompressionFormat(*compress(text, CompressionFormat::zlib)), CompressionFormat::zlib);
    EXPECT_EQ(detectCompressionFormat(*compress(text, CompressionFormat::zlib, 9)), CompressionFormat::zlib);
    EXPECT_EQ(detectCompressionFormat(storedZlib(text)), CompressionFormat::zlib);
    EXPECT_EQ(detectCompressionFormat(text), std::nullopt);
    EXPECT_EQ(detectCompressionFormat(compressionBytes("\x78")), std::nullopt);
    EXPECT_EQ(detectCompressionFormat(compressionBytes("\x78\x9d")), std::nullopt); // header check fails
    EXPECT_EQ(detectCompressionFormat({}), std::nullopt);
}

TEST(Compression, BadStreamsGiveClearErrors) {
    const Bytes text = compressionBytes(std::string(2000, 'q') + "tail that is not repeated at all 0123456789");
    const Bytes gzip = *compress(text, CompressionFormat::gzip);
    const Bytes zlib = *compress(text, CompressionFormat::zlib);
    Bytes flipped = zlib;
    flipped[flipped.size() / 2] ^= 0xff;
    Bytes badChecksum = zlib;
    badChecksum.back() ^= 0x01;

    struct Case {
        const char* what;
        Result<Bytes> result;
        CompressionError code;
    };
    const Case cases[] = {
        {"empty", decompress({}, CompressionFormat::gzip), kCompressionTruncated},
        {"cut in half", decompress(Bytes(gzip.begin(), gzip.begin() + gzip.size() / 2), CompressionFormat::gzip),
         kCompressionTruncated},
        {"no trailer", decompress(Bytes(zlib.begin(), zlib.end() - 4), CompressionFormat::zlib), kCompressionTruncated},
        {"flipped byte", decompress(flipped, CompressionFormat::zlib), kCompressionCorrupt},
        {"wrong checksum", decompress(badChecksum, CompressionFormat::zlib), kCompressionCorrupt},
        {"gzip read as zlib", decompress(gzip, CompressionFormat::zlib), kCompressionCorrupt},
        {"raw read as either", decompressGzipOrZlib(*compress(text, CompressionFormat::raw)), kCompressionCorrupt},
        {"plain text", decompressGzipOrZlib(compressionBytes("not compressed at all")), kCompressionCorrupt},
        {"bomb past the limit", decompress(*compress(Bytes(8 << 20, 0), CompressionFormat::gzip), CompressionFormat::gzip,
                                           InflateLimits{1 << 20}),
         kCompressionTooLarge},
        {"level 42", compress(text, CompressionFormat::gzip, 42), kCompressionFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.result.ok());
        EXPECT_EQ(c.result.error().domain, kCompressionErrorDomain);
        EXPECT_EQ(c.result.error().code, c.code) << c.result.error().description();
    }
}

TEST(Compression, OutputExactlyAtTheLimitIsAllowed) {
    const Bytes data(100000, 'x');
    auto packed = compress(data, CompressionFormat::zlib);
    EXPECT_EQ(decompress(*packed, CompressionFormat::zlib, InflateLimits{data.size()})->size(), data.size());
}

} // namespace
} // namespace base
