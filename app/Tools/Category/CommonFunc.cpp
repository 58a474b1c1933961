#include "app/Tools/Category/CommonFunc.h"

#include <array>
#include <vector>

#include "platform/base/Base64.h"
#include "platform/base/Cipher.h"
#include "platform/base/Data.h"
#include "platform/base/String.h"

namespace {

constexpr std::uint8_t kInvalid = 127;
constexpr std::uint8_t kSkipped = 126;

constexpr std::array<std::uint8_t, 256> makeStrictTable() {
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
    for (char c : {' ', '\t', '\n', '\v', '\f', '\r', '='}) table[static_cast<unsigned char>(c)] = kSkipped;
    return table;
}

constexpr auto kStrict = makeStrictTable();

std::array<std::uint8_t, 8> desKey(std::string_view key) {
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t i = 0; i < bytes.size() && i < key.size(); ++i) bytes[i] = static_cast<std::uint8_t>(key[i]);
    return bytes;
}

std::shared_ptr<base::Data> dataOfResult(base::Result<std::vector<std::uint8_t>> result) {
    return result ? base::Data::adopt(std::move(*result)) : nullptr;
}

} // namespace

std::string CommonFunc::base64StringFromText(std::string_view text) { return base::base64Encode(text); }

std::optional<std::string> CommonFunc::textFromBase64String(std::string_view base64) {
    if (base64.empty()) return std::string();
    auto data = dataWithBase64EncodedString(base64);
    if (!data || !base::isValidUtf8(data->view())) return std::nullopt;
    return std::string(data->view());
}

std::string CommonFunc::base64EncodedStringFrom(const base::Data& data) { return base::base64Encode(data.span()); }

std::shared_ptr<base::Data> CommonFunc::dataWithBase64EncodedString(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve((text.size() + 3) / 4 * 3);
    std::uint8_t group[4];
    int count = 0;
    for (char c : text) {
        const std::uint8_t value = kStrict[static_cast<unsigned char>(c)];
        if (value == kSkipped) continue;
        if (value == kInvalid) return nullptr; // also every non-ASCII byte
        group[count++] = value;
        if (count == 4) {
            out.push_back(static_cast<std::uint8_t>(group[0] << 2 | group[1] >> 4));
            out.push_back(static_cast<std::uint8_t>(group[1] << 4 | group[2] >> 2));
            out.push_back(static_cast<std::uint8_t>(group[2] << 6 | group[3]));
            count = 0;
        }
    }
    if (count == 1) return nullptr;
    if (count >= 2) out.push_back(static_cast<std::uint8_t>(group[0] << 2 | group[1] >> 4));
    if (count == 3) out.push_back(static_cast<std::uint8_t>(group[1] << 4 | group[2] >> 2));
    return base::Data::adopt(std::move(out));
}

std::shared_ptr<base::Data> CommonFunc::DESEncrypt(const base::Data& data, std::string_view key) {
    return dataOfResult(base::desEcbEncrypt(desKey(key), data.span()));
}

std::shared_ptr<base::Data> CommonFunc::DESDecrypt(const base::Data& data, std::string_view key) {
    return dataOfResult(base::desEcbDecrypt(desKey(key), data.span()));
}

std::uint64_t CommonFunc::hashWithLong(std::uint64_t x) {
    x = ~x + (x << 18);
    x = x ^ (x >> 31);
    x = x * 21;
    x = x ^ (x >> 11);
    x = x + (x << 6);
    x = x ^ (x >> 22);
    return x;
}

std::uint64_t CommonFunc::hashWithInteger(std::uint64_t first, std::uint64_t second) {
    return hashWithLong((first << 32) | second);
}

std::uint64_t CommonFunc::hashWithIntegerArray(const std::uint64_t* values, std::size_t count) {
    if (count == 0 || values == nullptr) return 0;
    std::uint64_t hash = values[0];
    for (std::size_t i = 1; i < count; ++i) hash = hashWithInteger(hash, values[i]);
    return hash;
}
