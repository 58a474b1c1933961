#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"

namespace base {

// Deflate streams in their three wrappings, and CRC-32.
enum class CompressionFormat {
    gzip, // RFC 1952: header, deflate data, CRC-32 and length trailer
    zlib, // RFC 1950: two-byte header, deflate data, Adler-32 trailer
    raw,  // RFC 1951 deflate data alone (as inside zip entries)
};

inline constexpr std::string_view kCompressionErrorDomain = "base.compression";
enum CompressionError : std::int64_t {
    kCompressionCorrupt = 1,   // not a valid stream of the format
    kCompressionTruncated = 2, // the stream ends before its end marker
    kCompressionTooLarge = 3,  // output would pass InflateLimits::maxOutputBytes
    kCompressionFailed = 4,    // the library refused (bad level, out of memory)
};

struct InflateLimits {
    // Guards against decompression bombs; far above anything the app inflates.
    std::size_t maxOutputBytes = std::size_t{1} << 30;
};

// level: -1 for zlib's default (6), 0 (store) .. 9 (smallest).
Result<std::vector<std::uint8_t>> compress(std::span<const std::uint8_t> bytes, CompressionFormat format, int level = -1);
Result<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> bytes, CompressionFormat format,
                                             InflateLimits limits = {});
// gzip or zlib, told apart by the stream's header.
Result<std::vector<std::uint8_t>> decompressGzipOrZlib(std::span<const std::uint8_t> bytes, InflateLimits limits = {});

// The wrapping a stream's first bytes announce: gzip's magic 1F 8B, or a zlib
// header (deflate method, window <= 32K, header check divisible by 31).
// Raw deflate has no header, so it is never detected.
std::optional<CompressionFormat> detectCompressionFormat(std::span<const std::uint8_t> bytes);

// CRC-32 of ISO 3309 / ITU-T V.42 (zip, gzip, PNG). Pass the previous value
// to continue over several pieces.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous = 0);
std::uint32_t crc32(std::string_view bytes, std::uint32_t previous = 0);

} // namespace base
