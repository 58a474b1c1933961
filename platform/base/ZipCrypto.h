#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace base::zip {

// The zip format's traditional password encryption ("ZipCrypto", APPNOTE
// 6.1). It is weak and only here to open old password-protected packs; the
// system's minizip is built without it.
class ZipCryptoDecoder {
public:
    explicit ZipCryptoDecoder(std::string_view password);

    // Decrypts the 12-byte header and the data after it in place; true when
    // the header's check byte matches `checkByte` (the CRC's high byte, or the
    // time's high byte for entries with a data descriptor), which a wrong
    // password fails 255 times in 256.
    bool decrypt(std::span<std::uint8_t> encrypted, std::uint8_t checkByte);

    static constexpr std::size_t kHeaderSize = 12;

private:
    void update(std::uint8_t plain);
    std::uint8_t streamByte() const;

    std::uint32_t keys_[3];
};

} // namespace base::zip
