#pragma once

// Class operations shared across the app: a strict Base64 codec for texts,
// legacy DES, and 64-bit integer hashing for model hash values.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace base {
class Data;
}

class CommonFunc {
public:
    // Base64 of the text's UTF-8 bytes; "" for an empty text.
    static std::string base64StringFromText(std::string_view text);
    // The strictly decoded bytes as UTF-8 text; "" for an empty text; nothing
    // when the text is no valid Base64 or the bytes are no UTF-8.
    static std::optional<std::string> textFromBase64String(std::string_view base64);
    // Standard Base64 with "=" padding, on one line; "" for no bytes.
    static std::string base64EncodedStringFrom(const base::Data& data);
    // Strict: white space and "=" are skipped wherever they stand, any other
    // character outside the alphabet (or one left-over character) gives
    // null. An empty text gives empty data.
    static std::shared_ptr<base::Data> dataWithBase64EncodedString(std::string_view text);

    // Legacy DES in ECB mode with PKCS#7 padding; the key is the first 8
    // bytes of the key text's UTF-8, padded with zeros. Nothing in the app
    // calls these and no key is built in; never use them for anything new.
    // Null when the cipher fails (a bad padding on decryption).
    static std::shared_ptr<base::Data> DESEncrypt(const base::Data& data, std::string_view key);
    static std::shared_ptr<base::Data> DESDecrypt(const base::Data& data, std::string_view key);

    // Thomas Wang's 64-bit integer hash, without its final narrowing to 32 bits.
    static std::uint64_t hashWithLong(std::uint64_t value);
    // hashWithLong of (first << 32) | second.
    static std::uint64_t hashWithInteger(std::uint64_t first, std::uint64_t second);
    // 0 for none, the value itself for one, else each next value folded in
    // with hashWithInteger(current, value).
    static std::uint64_t hashWithIntegerArray(const std::uint64_t* values, std::size_t count);
    static std::uint64_t hashWithIntegerArray(std::span<const std::uint64_t> values) {
        return hashWithIntegerArray(values.data(), values.size());
    }

    // Badge text of a count: nothing below 1, the count up to 99, "99+" above
    // (CommonFuncDisplay.cpp).
    static std::optional<std::string> badgeToString(std::int64_t count);
    // Layout scale: the portrait screen width over 320, at most 1.5 on a pad.
    static double currentScale();
};
