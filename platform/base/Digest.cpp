#include "platform/base/Digest.h"

#include <nettle/hmac.h>
#include <nettle/md2.h>
#include <nettle/md4.h>
#include <nettle/md5.h>
#include <nettle/nettle-meta.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include <algorithm>
#include <cstring>

namespace base {
namespace {

const nettle_hash& hashOf(DigestAlgorithm algorithm) {
    switch (algorithm) {
    case DigestAlgorithm::md2: return nettle_md2;
    case DigestAlgorithm::md4: return nettle_md4;
    case DigestAlgorithm::md5: return nettle_md5;
    case DigestAlgorithm::sha1: return nettle_sha1;
    case DigestAlgorithm::sha224: return nettle_sha224;
    case DigestAlgorithm::sha256: return nettle_sha256;
    case DigestAlgorithm::sha384: return nettle_sha384;
    case DigestAlgorithm::sha512: return nettle_sha512;
    }
    return nettle_sha256;
}

constexpr std::size_t kLargestState = std::max({sizeof(md2_ctx), sizeof(md4_ctx), sizeof(md5_ctx), sizeof(sha1_ctx),
                                                sizeof(sha256_ctx), sizeof(sha512_ctx)});
static_assert(kLargestState <= Hasher::kStateSize, "Hasher::kStateSize is too small for the hash states");

std::span<const std::uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// One-shot digests call the hash functions directly (no function pointers),
// so short messages cost no more than calling the library by hand.
template <class Context, auto init, auto update, auto finish, std::size_t length>
DigestValue oneShot(std::span<const std::uint8_t> bytes) {
    Context context;
    init(&context);
    update(&context, bytes.size(), bytes.data());
    DigestValue value = DigestValue::withLength(length);
    finish(&context, length, value.writableBytes());
    return value;
}

} // namespace

DigestValue::DigestValue(std::span<const std::uint8_t> bytes) : length_(std::min(bytes.size(), kMaxLength)) {
    std::memcpy(bytes_.data(), bytes.data(), length_);
}

std::string DigestValue::hex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(length_ * 2, '0');
    for (std::size_t i = 0; i < length_; ++i) {
        out[2 * i] = kDigits[bytes_[i] >> 4];
        out[2 * i + 1] = kDigits[bytes_[i] & 15];
    }
    return out;
}

bool DigestValue::operator==(const DigestValue& other) const {
    return length_ == other.length_ && std::equal(bytes_.begin(), bytes_.begin() + length_, other.bytes_.begin());
}

std::size_t digestLength(DigestAlgorithm algorithm) { return hashOf(algorithm).digest_size; }

DigestValue digest(DigestAlgorithm algorithm, std::span<const std::uint8_t> bytes) {
    switch (algorithm) {
    case DigestAlgorithm::md2: return oneShot<md2_ctx, md2_init, md2_update, md2_digest, MD2_DIGEST_SIZE>(bytes);
    case DigestAlgorithm::md4: return oneShot<md4_ctx, md4_init, md4_update, md4_digest, MD4_DIGEST_SIZE>(bytes);
    case DigestAlgorithm::md5: return oneShot<md5_ctx, md5_init, md5_update, md5_digest, MD5_DIGEST_SIZE>(bytes);
    case DigestAlgorithm::sha1: return oneShot<sha1_ctx, sha1_init, sha1_update, sha1_digest, SHA1_DIGEST_SIZE>(bytes);
    case DigestAlgorithm::sha224:
        return oneShot<sha224_ctx, sha224_init, sha224_update, sha224_digest, SHA224_DIGEST_SIZE>(bytes);
    case DigestAlgorithm::sha256:
        return oneShot<sha256_ctx, sha256_init, sha256_update, sha256_digest, SHA256_DIGEST_SIZE>(bytes);
    case DigestAlgorithm::sha384:
        return oneShot<sha384_ctx, sha384_init, sha384_update, sha384_digest, SHA384_DIGEST_SIZE>(bytes);
    case DigestAlgorithm::sha512:
        return oneShot<sha512_ctx, sha512_init, sha512_update, sha512_digest, SHA512_DIGEST_SIZE>(bytes);
    }
    return {};
}

DigestValue digest(DigestAlgorithm algorithm, std::string_view bytes) { return digest(algorithm, asBytes(bytes)); }

DigestValue md5(std::span<const std::uint8_t> bytes) {
    return oneShot<md5_ctx, md5_init, md5_update, md5_digest, MD5_DIGEST_SIZE>(bytes);
}
DigestValue md5(std::string_view bytes) { return md5(asBytes(bytes)); }

DigestValue sha256(std::span<const std::uint8_t> bytes) {
    return oneShot<sha256_ctx, sha256_init, sha256_update, sha256_digest, SHA256_DIGEST_SIZE>(bytes);
}
DigestValue sha256(std::string_view bytes) { return sha256(asBytes(bytes)); }

DigestValue hmac(DigestAlgorithm algorithm, std::span<const std::uint8_t> key, std::span<const std::uint8_t> bytes) {
    const nettle_hash& hash = hashOf(algorithm);
    alignas(16) unsigned char outer[kLargestState];
    alignas(16) unsigned char inner[kLargestState];
    alignas(16) unsigned char state[kLargestState];
    hmac_set_key(outer, inner, state, &hash, key.size(), key.data());
    hmac_update(state, &hash, bytes.size(), bytes.data());
    DigestValue value = DigestValue::withLength(hash.digest_size);
    hmac_digest(outer, inner, state, &hash, hash.digest_size, value.writableBytes());
    return value;
}

DigestValue hmac(DigestAlgorithm algorithm, std::string_view key, std::string_view bytes) {
    return hmac(algorithm, asBytes(key), asBytes(bytes));
}

Hasher::Hasher(DigestAlgorithm algorithm) : algorithm_(algorithm) { hashOf(algorithm_).init(state_); }

void Hasher::update(std::span<const std::uint8_t> bytes) { hashOf(algorithm_).update(state_, bytes.size(), bytes.data()); }

void Hasher::update(std::string_view bytes) { update(asBytes(bytes)); }

DigestValue Hasher::finish() {
    const nettle_hash& hash = hashOf(algorithm_);
    DigestValue value = DigestValue::withLength(hash.digest_size);
    hash.digest(state_, hash.digest_size, value.writableBytes()); // also resets the state
    return value;
}

} // namespace base
