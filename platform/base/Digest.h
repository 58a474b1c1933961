#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// Message digests and HMAC over them. MD2 and MD4 are legacy: kept only
// because old peers still name them; never use them for anything new.
enum class DigestAlgorithm { md2, md4, md5, sha1, sha224, sha256, sha384, sha512 };

// Bytes of one digest, held inline so hashing never allocates.
class DigestValue {
public:
    static constexpr std::size_t kMaxLength = 64;

    DigestValue() = default;
    DigestValue(std::span<const std::uint8_t> bytes);
    // `length` bytes (at most kMaxLength) for a hash to write through
    // writableBytes(): a digest lands in place, with no copy and no filling.
    static DigestValue withLength(std::size_t length) {
        DigestValue value;
        value.length_ = length < kMaxLength ? length : kMaxLength;
        return value;
    }
    std::uint8_t* writableBytes() { return bytes_.data(); }

    std::span<const std::uint8_t> bytes() const { return {bytes_.data(), length_}; }
    std::size_t size() const { return length_; }
    std::vector<std::uint8_t> toVector() const { return {bytes_.begin(), bytes_.begin() + length_}; }
    // Two lower-case hexadecimal digits per byte.
    std::string hex() const;

    bool operator==(const DigestValue& other) const;

private:
    // Only the first length_ bytes are ever written or read; filling the rest
    // on every digest would cost as much as hashing a short message.
    std::array<std::uint8_t, kMaxLength> bytes_;
    std::size_t length_ = 0;
};

// Digest length in bytes: 16 for MD2/MD4/MD5, 20, 28, 32, 48, 64 for SHA-1 to SHA-512.
std::size_t digestLength(DigestAlgorithm algorithm);

DigestValue digest(DigestAlgorithm algorithm, std::span<const std::uint8_t> bytes);
DigestValue digest(DigestAlgorithm algorithm, std::string_view bytes);

// RFC 2104 HMAC; any key length (long keys are hashed first, as the RFC says).
DigestValue hmac(DigestAlgorithm algorithm, std::span<const std::uint8_t> key, std::span<const std::uint8_t> bytes);
DigestValue hmac(DigestAlgorithm algorithm, std::string_view key, std::string_view bytes);

inline DigestValue md2(std::span<const std::uint8_t> b) { return digest(DigestAlgorithm::md2, b); }
inline DigestValue md2(std::string_view b) { return digest(DigestAlgorithm::md2, b); }
inline DigestValue md4(std::span<const std::uint8_t> b) { return digest(DigestAlgorithm::md4, b); }
inline DigestValue md4(std::string_view b) { return digest(DigestAlgorithm::md4, b); }
// MD5 and SHA-256 sign every request: they go straight to the hash, with no
// dispatch on the algorithm.
DigestValue md5(std::span<const std::uint8_t> b);
DigestValue md5(std::string_view b);
inline DigestValue sha1(std::span<const std::uint8_t> b) { return digest(DigestAlgorithm::sha1, b); }
inline DigestValue sha1(std::string_view b) { return digest(DigestAlgorithm::sha1, b); }
inline DigestValue sha224(std::span<const std::uint8_t> b) { return digest(DigestAlgorithm::sha224, b); }
inline DigestValue sha224(std::string_view b) { return digest(DigestAlgorithm::sha224, b); }
DigestValue sha256(std::span<const std::uint8_t> b);
DigestValue sha256(std::string_view b);
inline DigestValue sha384(std::span<const std::uint8_t> b) { return digest(DigestAlgorithm::sha384, b); }
inline DigestValue sha384(std::string_view b) { return digest(DigestAlgorithm::sha384, b); }
inline DigestValue sha512(std::span<const std::uint8_t> b) { return digest(DigestAlgorithm::sha512, b); }
inline DigestValue sha512(std::string_view b) { return digest(DigestAlgorithm::sha512, b); }

// A digest fed in pieces (files, streams). finish() gives the digest and
// starts over, so one Hasher can serve many messages.
class Hasher {
public:
    explicit Hasher(DigestAlgorithm algorithm);

    DigestAlgorithm algorithm() const { return algorithm_; }
    void update(std::span<const std::uint8_t> bytes);
    void update(std::string_view bytes);
    DigestValue finish();

    // Room for the largest hash state; checked against the library's in the .cpp.
    static constexpr std::size_t kStateSize = 256;

private:
    DigestAlgorithm algorithm_;
    alignas(16) unsigned char state_[kStateSize];
};

} // namespace base
