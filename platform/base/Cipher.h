#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"

namespace base {

// Block ciphers over whole buffers. AES-CBC is what the app uses; DES-ECB is
// legacy (a single 56-bit key, no chaining) and is kept only for old peers.
enum class CipherPadding {
    pkcs7, // RFC 5652: always adds 1..block-size bytes on encryption
    none,  // the input must be a whole number of blocks
};

inline constexpr std::string_view kCipherErrorDomain = "base.cipher";
enum CipherError : std::int64_t {
    kCipherBadKeyLength = 1,   // AES: 16, 24 or 32 bytes; DES: 8 bytes
    kCipherBadIvLength = 2,    // AES-CBC: 16 bytes
    kCipherBadInputLength = 3, // not a whole number of blocks where one is needed
    kCipherBadPadding = 4,     // decrypted padding is not valid PKCS#7
};

inline constexpr std::size_t kAesBlockSize = 16;
inline constexpr std::size_t kDesBlockSize = 8;

// AES-128/192/256 by key length, CBC mode.
Result<std::vector<std::uint8_t>> aesCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                                std::span<const std::uint8_t> plain,
                                                CipherPadding padding = CipherPadding::pkcs7);
Result<std::vector<std::uint8_t>> aesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                                std::span<const std::uint8_t> encrypted,
                                                CipherPadding padding = CipherPadding::pkcs7);

// Legacy DES, ECB mode, 8-byte key (parity bits ignored; weak keys accepted).
Result<std::vector<std::uint8_t>> desEcbEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> plain,
                                                CipherPadding padding = CipherPadding::pkcs7);
Result<std::vector<std::uint8_t>> desEcbDecrypt(std::span<const std::uint8_t> key,
                                                std::span<const std::uint8_t> encrypted,
                                                CipherPadding padding = CipherPadding::pkcs7);

// PKCS#7 padding on its own, for block sizes 1..255.
std::vector<std::uint8_t> pkcs7Pad(std::span<const std::uint8_t> bytes, std::size_t blockSize);
// Nothing when the padding is malformed or the length is not a whole number of blocks.
std::optional<std::vector<std::uint8_t>> pkcs7Unpad(std::span<const std::uint8_t> bytes, std::size_t blockSize);

} // namespace base
