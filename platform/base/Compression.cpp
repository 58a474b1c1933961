#include "platform/base/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace base {
namespace {

constexpr int kMaxWindowBits = 15;
constexpr int kGzipWrapping = 16;   // added to the window bits: gzip header and trailer
constexpr int kDetectWrapping = 32; // added to the window bits: gzip or zlib, by the header
constexpr std::size_t kMaxChunk = std::numeric_limits<uInt>::max();

Error compressionError(CompressionError code, std::string_view message) {
    return Error(std::string(kCompressionErrorDomain), code, message);
}

int windowBitsFor(CompressionFormat format) {
    switch (format) {
    case CompressionFormat::gzip: return kMaxWindowBits + kGzipWrapping;
    case CompressionFormat::zlib: return kMaxWindowBits;
    case CompressionFormat::raw: return -kMaxWindowBits;
    }
    return kMaxWindowBits;
}

// Feeds zlib at most 4 GiB at a time, since its counters are 32 bits wide.
void feed(z_stream& stream, std::span<const std::uint8_t> bytes, std::size_t& consumed) {
    if (stream.avail_in == 0 && consumed < bytes.size()) {
        const std::size_t chunk = std::min(bytes.size() - consumed, kMaxChunk);
        stream.next_in = const_cast<Bytef*>(bytes.data() + consumed);
        stream.avail_in = static_cast<uInt>(chunk);
        consumed += chunk;
    }
}

Result<std::vector<std::uint8_t>> inflateWith(std::span<const std::uint8_t> bytes, int windowBits, InflateLimits limits) {
    if (bytes.empty()) return compressionError(kCompressionTruncated, "no compressed data");
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) return compressionError(kCompressionFailed, "inflate did not start");

    // One byte of room past the limit tells a stream that ends exactly at the
    // limit from one that goes on.
    const std::size_t cap = limits.maxOutputBytes + (limits.maxOutputBytes < SIZE_MAX ? 1 : 0);
    auto tooLarge = [&] {
        inflateEnd(&stream);
        return compressionError(kCompressionTooLarge, "inflated data is larger than allowed");
    };
    std::vector<std::uint8_t> out;
    // Most streams we inflate are text or JSON; start at twice the input and double.
    out.resize(std::min(cap, std::max<std::size_t>(bytes.size() * 2, 1024)));
    std::size_t produced = 0;
    std::size_t consumed = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (produced == out.size()) {
            if (out.size() >= cap) return tooLarge();
            out.resize(out.size() > cap / 2 ? cap : out.size() * 2);
        }
        feed(stream, bytes, consumed);
        const std::size_t room = std::min(out.size() - produced, kMaxChunk);
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
        if (status == Z_BUF_ERROR) {
            // No progress: either all input is used up before the stream's end,
            // or the next chunk or more room is needed.
            if (stream.avail_in == 0 && consumed == bytes.size()) break;
            status = Z_OK;
        }
    }
    if (produced > limits.maxOutputBytes) return tooLarge();
    inflateEnd(&stream);
    switch (status) {
    case Z_STREAM_END: out.resize(produced); return out;
    case Z_BUF_ERROR: return compressionError(kCompressionTruncated, "compressed data ends early");
    case Z_MEM_ERROR: return compressionError(kCompressionFailed, "out of memory");
    default: return compressionError(kCompressionCorrupt, stream.msg ? stream.msg : "not a valid compressed stream");
    }
}

} // namespace

Result<std::vector<std::uint8_t>> compress(std::span<const std::uint8_t> bytes, CompressionFormat format, int level) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, windowBitsFor(format), 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return compressionError(kCompressionFailed, "deflate did not start (bad level?)");
    }
    std::vector<std::uint8_t> out;
    out.resize(deflateBound(&stream, static_cast<uLong>(std::min(bytes.size(), kMaxChunk))) + 64);
    std::size_t produced = 0;
    std::size_t consumed = 0;
    int status = Z_OK;
    while (status == Z_OK || status == Z_BUF_ERROR) {
        if (produced == out.size()) out.resize(out.size() * 2);
        feed(stream, bytes, consumed);
        const std::size_t room = std::min(out.size() - produced, kMaxChunk);
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(room);
        status = deflate(&stream, consumed == bytes.size() ? Z_FINISH : Z_NO_FLUSH);
        produced += room - stream.avail_out;
    }
    deflateEnd(&stream);
    if (status != Z_STREAM_END) return compressionError(kCompressionFailed, "deflate failed");
    out.resize(produced);
    return out;
}

Result<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> bytes, CompressionFormat format,
                                             InflateLimits limits) {
    return inflateWith(bytes, windowBitsFor(format), limits);
}

Result<std::vector<std::uint8_t>> decompressGzipOrZlib(std::span<const std::uint8_t> bytes, InflateLimits limits) {
    return inflateWith(bytes, kMaxWindowBits + kDetectWrapping, limits);
}

std::optional<CompressionFormat> detectCompressionFormat(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2) return std::nullopt;
    if (bytes[0] == 0x1f && bytes[1] == 0x8b) return CompressionFormat::gzip;
    const bool deflateMethod = (bytes[0] & 0x0f) == Z_DEFLATED;
    const bool windowFits = (bytes[0] >> 4) <= kMaxWindowBits - 8;
    const bool checkHolds = ((bytes[0] << 8) | bytes[1]) % 31 == 0;
    if (deflateMethod && windowFits && checkHolds) return CompressionFormat::zlib;
    return std::nullopt;
}

std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous) {
    return static_cast<std::uint32_t>(::crc32_z(previous, bytes.data(), bytes.size()));
}

std::uint32_t crc32(std::string_view bytes, std::uint32_t previous) {
    return crc32(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), previous);
}

} // namespace base
