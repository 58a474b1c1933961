#include "platform/base/Base64.h"

#include <array>

namespace base {
namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlSafe[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr std::uint8_t kInvalid = 0xFF;
constexpr std::uint8_t kSpace = 0xFE;

constexpr std::array<std::uint8_t, 256> decodeTable(const char* alphabet) {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
    for (char c : {' ', '\t', '\r', '\n', '\f', '\v'}) table[static_cast<unsigned char>(c)] = kSpace;
    return table;
}

constexpr auto kStandardTable = decodeTable(kStandard);
constexpr auto kUrlSafeTable = decodeTable(kUrlSafe);

} // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes, const Base64Options& options) {
    const char* alphabet = options.urlSafe ? kUrlSafe : kStandard;
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4 + (options.lineLength ? bytes.size() / options.lineLength + 1 : 0));
    std::size_t column = 0;
    auto put = [&](char c) {
        if (options.lineLength && column == options.lineLength) {
            out.push_back('\n');
            column = 0;
        }
        out.push_back(c);
        ++column;
    };
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t group = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        put(alphabet[(group >> 18) & 63]);
        put(alphabet[(group >> 12) & 63]);
        put(alphabet[(group >> 6) & 63]);
        put(alphabet[group & 63]);
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t group = std::uint32_t(bytes[i]) << 16;
        if (rest == 2) group |= std::uint32_t(bytes[i + 1]) << 8;
        put(alphabet[(group >> 18) & 63]);
        put(alphabet[(group >> 12) & 63]);
        if (rest == 2) put(alphabet[(group >> 6) & 63]);
        if (options.padding) {
            if (rest == 1) put('=');
            put('=');
        }
    }
    return out;
}

std::string base64Encode(std::string_view bytes, const Base64Options& options) {
    return base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), options);
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text, const Base64Options& options) {
    const auto& table = options.urlSafe ? kUrlSafeTable : kStandardTable;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t group = 0;
    int count = 0;   // sextets in the current group
    int padding = 0; // '=' seen
    for (char c : text) {
        if (c == '=') {
            ++padding;
            continue;
        }
        std::uint8_t value = table[static_cast<unsigned char>(c)];
        if (value == kSpace) continue;
        if (value == kInvalid || padding > 0) return std::nullopt; // data after padding
        group = (group << 6) | value;
        if (++count == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    if (count == 1) return std::nullopt;
    if (padding > 0 && (count == 0 || count + padding != 4)) return std::nullopt;
    if (count == 2) {
        out.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (count == 3) {
        out.push_back(static_cast<std::uint8_t>(group >> 10));
        out.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return out;
}

} // namespace base
