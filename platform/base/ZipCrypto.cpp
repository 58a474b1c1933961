#include "platform/base/ZipCrypto.h"

#include <array>

namespace base::zip {
namespace {

constexpr std::array<std::uint32_t, 256> makeZipCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr auto kZipCrcTable = makeZipCrcTable();

std::uint32_t crcStep(std::uint32_t crc, std::uint8_t byte) { return kZipCrcTable[(crc ^ byte) & 0xff] ^ (crc >> 8); }

} // namespace

ZipCryptoDecoder::ZipCryptoDecoder(std::string_view password) : keys_{0x12345678u, 0x23456789u, 0x34567890u} {
    for (char c : password) update(static_cast<std::uint8_t>(c));
}

void ZipCryptoDecoder::update(std::uint8_t plain) {
    keys_[0] = crcStep(keys_[0], plain);
    keys_[1] = (keys_[1] + (keys_[0] & 0xff)) * 134775813u + 1;
    keys_[2] = crcStep(keys_[2], static_cast<std::uint8_t>(keys_[1] >> 24));
}

std::uint8_t ZipCryptoDecoder::streamByte() const {
    const std::uint32_t temp = (keys_[2] & 0xffff) | 2;
    return static_cast<std::uint8_t>((temp * (temp ^ 1)) >> 8);
}

bool ZipCryptoDecoder::decrypt(std::span<std::uint8_t> encrypted, std::uint8_t checkByte) {
    if (encrypted.size() < kHeaderSize) return false;
    for (std::uint8_t& byte : encrypted) {
        byte = static_cast<std::uint8_t>(byte ^ streamByte());
        update(byte);
    }
    return encrypted[kHeaderSize - 1] == checkByte;
}

} // namespace base::zip
