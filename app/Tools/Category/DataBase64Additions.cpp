#include "app/Tools/Category/DataBase64Additions.h"

#include <array>
#include <vector>

#include "platform/base/Data.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kNotInAlphabet = 0xff;

constexpr std::array<std::uint8_t, 256> makeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) entry = kNotInAlphabet;
    for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}

constexpr auto kDecode = makeDecodeTable();

} // namespace

std::shared_ptr<base::Data> dataWithBase64EncodedString(std::string_view text) {
    std::vector<std::uint8_t> out;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return base::Data::make();
    }
    out.reserve(text.size() / 4 * 3);
    std::uint8_t group[4];
    int count = 0;
    for (char c : text) {
        if (c == '=') {
            // One character before "=" is no Base64; it still gives its six bits as a byte.
            if (count >= 1) out.push_back(static_cast<std::uint8_t>(group[0] << 2 | (count >= 2 ? group[1] >> 4 : 0)));
            if (count == 3) out.push_back(static_cast<std::uint8_t>(group[1] << 4 | group[2] >> 2));
            return base::Data::adopt(std::move(out));
        }
        const std::uint8_t value = kDecode[static_cast<unsigned char>(c)];
        if (value == kNotInAlphabet) continue;
        group[count++] = value;
        if (count == 4) {
            out.push_back(static_cast<std::uint8_t>(group[0] << 2 | group[1] >> 4));
            out.push_back(static_cast<std::uint8_t>(group[1] << 4 | group[2] >> 2));
            out.push_back(static_cast<std::uint8_t>(group[2] << 6 | group[3]));
            count = 0;
        }
    }
    return base::Data::adopt(std::move(out));
}

std::string base64Encoding(const base::Data& data) { return base64EncodingWithLineLength(data, 0); }

std::string base64EncodingWithLineLength(const base::Data& data, std::uint32_t lineLength) {
    const auto bytes = data.span();
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4 + (lineLength ? bytes.size() / lineLength + 2 : 0));
    std::uint32_t written = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const std::uint32_t b0 = bytes[i];
        const std::uint32_t b1 = left > 1 ? bytes[i + 1] : 0;
        const std::uint32_t b2 = left > 2 ? bytes[i + 2] : 0;
        out.push_back(kAlphabet[b0 >> 2]);
        out.push_back(kAlphabet[(b0 & 3) << 4 | b1 >> 4]);
        out.push_back(left > 1 ? kAlphabet[(b1 & 15) << 2 | b2 >> 6] : '=');
        out.push_back(left > 2 ? kAlphabet[b2 & 63] : '=');
        written += 4;
        if (lineLength && written >= lineLength) {
            out.push_back('\n');
            written = 0;
        }
    }
    return out;
}
