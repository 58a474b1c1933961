#include "platform/base/Cipher.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace base {
namespace {

Error cipherError(CipherError code, std::string_view message) {
    return Error(std::string(kCipherErrorDomain), code, message);
}

// Pads (encryption) or checks the length (no padding); the result is a whole
// number of blocks.
Result<std::vector<std::uint8_t>> blocksToEncrypt(std::span<const std::uint8_t> plain, std::size_t blockSize,
                                                  CipherPadding padding) {
    if (padding == CipherPadding::pkcs7) return pkcs7Pad(plain, blockSize);
    if (plain.size() % blockSize != 0) return cipherError(kCipherBadInputLength, "input is not a whole number of blocks");
    return std::vector<std::uint8_t>(plain.begin(), plain.end());
}

Result<std::vector<std::uint8_t>> finishDecrypted(std::vector<std::uint8_t> blocks, std::size_t blockSize,
                                                  CipherPadding padding) {
    if (padding == CipherPadding::none) return blocks;
    auto unpadded = pkcs7Unpad(blocks, blockSize);
    if (!unpadded) return cipherError(kCipherBadPadding, "bad padding");
    return std::move(*unpadded);
}

template <class Context, auto setEncryptKey, auto setDecryptKey, auto encrypt, auto decrypt>
struct Aes {
    // nettle's CBC takes the block function with an untyped context.
    static void encryptBlocks(const void* context, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
        encrypt(static_cast<const Context*>(context), length, dst, src);
    }
    static void decryptBlocks(const void* context, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
        decrypt(static_cast<const Context*>(context), length, dst, src);
    }

    static void run(bool encrypting, const std::uint8_t* key, std::uint8_t* iv, std::span<std::uint8_t> blocks) {
        Context context;
        if (encrypting) {
            setEncryptKey(&context, key);
            cbc_encrypt(&context, encryptBlocks, AES_BLOCK_SIZE, iv, blocks.size(), blocks.data(), blocks.data());
        } else {
            setDecryptKey(&context, key);
            cbc_decrypt(&context, decryptBlocks, AES_BLOCK_SIZE, iv, blocks.size(), blocks.data(), blocks.data());
        }
    }
};

using Aes128 = Aes<aes128_ctx, aes128_set_encrypt_key, aes128_set_decrypt_key, aes128_encrypt, aes128_decrypt>;
using Aes192 = Aes<aes192_ctx, aes192_set_encrypt_key, aes192_set_decrypt_key, aes192_encrypt, aes192_decrypt>;
using Aes256 = Aes<aes256_ctx, aes256_set_encrypt_key, aes256_set_decrypt_key, aes256_encrypt, aes256_decrypt>;

std::optional<Error> checkAesKeyAndIv(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    if (key.size() != 16 && key.size() != 24 && key.size() != 32)
        return cipherError(kCipherBadKeyLength, "AES keys are 16, 24 or 32 bytes");
    if (iv.size() != kAesBlockSize) return cipherError(kCipherBadIvLength, "AES-CBC needs a 16-byte initialisation vector");
    return std::nullopt;
}

void runAes(bool encrypting, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
            std::span<std::uint8_t> blocks) {
    std::array<std::uint8_t, kAesBlockSize> chain;
    std::copy(iv.begin(), iv.end(), chain.begin());
    switch (key.size()) {
    case 16: Aes128::run(encrypting, key.data(), chain.data(), blocks); break;
    case 24: Aes192::run(encrypting, key.data(), chain.data(), blocks); break;
    default: Aes256::run(encrypting, key.data(), chain.data(), blocks); break;
    }
}

void runDes(bool encrypting, std::span<const std::uint8_t> key, std::span<std::uint8_t> blocks) {
    des_ctx context;
    // Returns 0 for the sixteen weak and semi-weak keys, but the key schedule
    // is set all the same; legacy peers may well use such keys, so go on.
    (void)des_set_key(&context, key.data());
    if (encrypting) {
        des_encrypt(&context, blocks.size(), blocks.data(), blocks.data());
    } else {
        des_decrypt(&context, blocks.size(), blocks.data(), blocks.data());
    }
}

} // namespace

Result<std::vector<std::uint8_t>> aesCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                                std::span<const std::uint8_t> plain, CipherPadding padding) {
    if (auto error = checkAesKeyAndIv(key, iv)) return *error;
    auto blocks = blocksToEncrypt(plain, kAesBlockSize, padding);
    if (!blocks) return blocks;
    runAes(true, key, iv, *blocks);
    return blocks;
}

Result<std::vector<std::uint8_t>> aesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                                std::span<const std::uint8_t> encrypted, CipherPadding padding) {
    if (auto error = checkAesKeyAndIv(key, iv)) return *error;
    if (encrypted.size() % kAesBlockSize != 0)
        return cipherError(kCipherBadInputLength, "input is not a whole number of blocks");
    std::vector<std::uint8_t> blocks(encrypted.begin(), encrypted.end());
    runAes(false, key, iv, blocks);
    return finishDecrypted(std::move(blocks), kAesBlockSize, padding);
}

Result<std::vector<std::uint8_t>> desEcbEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> plain,
                                                CipherPadding padding) {
    if (key.size() != DES_KEY_SIZE) return cipherError(kCipherBadKeyLength, "DES keys are 8 bytes");
    auto blocks = blocksToEncrypt(plain, kDesBlockSize, padding);
    if (!blocks) return blocks;
    runDes(true, key, *blocks);
    return blocks;
}

Result<std::vector<std::uint8_t>> desEcbDecrypt(std::span<const std::uint8_t> key,
                                                std::span<const std::uint8_t> encrypted, CipherPadding padding) {
    if (key.size() != DES_KEY_SIZE) return cipherError(kCipherBadKeyLength, "DES keys are 8 bytes");
    if (encrypted.size() % kDesBlockSize != 0)
        return cipherError(kCipherBadInputLength, "input is not a whole number of blocks");
    std::vector<std::uint8_t> blocks(encrypted.begin(), encrypted.end());
    runDes(false, key, blocks);
    return finishDecrypted(std::move(blocks), kDesBlockSize, padding);
}

std::vector<std::uint8_t> pkcs7Pad(std::span<const std::uint8_t> bytes, std::size_t blockSize) {
    blockSize = std::clamp<std::size_t>(blockSize, 1, 255);
    const std::size_t fill = blockSize - bytes.size() % blockSize;
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size() + fill);
    out.assign(bytes.begin(), bytes.end());
    out.insert(out.end(), fill, static_cast<std::uint8_t>(fill));
    return out;
}

std::optional<std::vector<std::uint8_t>> pkcs7Unpad(std::span<const std::uint8_t> bytes, std::size_t blockSize) {
    if (blockSize == 0 || blockSize > 255 || bytes.empty() || bytes.size() % blockSize != 0) return std::nullopt;
    const std::size_t fill = bytes.back();
    if (fill == 0 || fill > blockSize) return std::nullopt;
    for (std::size_t i = bytes.size() - fill; i < bytes.size(); ++i) {
        if (bytes[i] != fill) return std::nullopt;
    }
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(fill));
}

} // namespace base
