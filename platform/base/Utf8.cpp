#include "platform/base/Utf8.h"

namespace base::utf8 {

std::size_t sequenceLength(std::string_view bytes, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    auto isContinuation = [&](std::size_t i) { return i < bytes.size() && (byte(i) & 0xC0) == 0x80; };
    unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    if (lead < 0xC2) return 0; // continuation or overlong two-byte form
    if (lead < 0xE0) return isContinuation(at + 1) ? 2 : 0;
    if (lead < 0xF0) {
        if (!isContinuation(at + 1) || !isContinuation(at + 2)) return 0;
        unsigned char second = byte(at + 1);
        if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
        if (lead == 0xED && second >= 0xA0) return 0; // surrogate
        return 3;
    }
    if (lead < 0xF5) {
        if (!isContinuation(at + 1) || !isContinuation(at + 2) || !isContinuation(at + 3)) return 0;
        unsigned char second = byte(at + 1);
        if (lead == 0xF0 && second < 0x90) return 0;  // overlong
        if (lead == 0xF4 && second >= 0x90) return 0; // past U+10FFFF
        return 4;
    }
    return 0;
}

char32_t decode(std::string_view bytes, std::size_t& at) {
    auto byte = [&](std::size_t i) -> char32_t { return static_cast<unsigned char>(bytes[i]); };
    char32_t lead = byte(at);
    if (lead < 0x80) {
        at += 1;
        return lead;
    }
    // Text handed in unchecked must still never be read past its end.
    std::size_t needed = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (lead < 0xC0 || at + needed > bytes.size()) {
        at += 1;
        return 0xFFFD;
    }
    if (lead < 0xE0) {
        char32_t value = ((lead & 0x1F) << 6) | (byte(at + 1) & 0x3F);
        at += 2;
        return value;
    }
    if (lead < 0xF0) {
        char32_t value = ((lead & 0x0F) << 12) | ((byte(at + 1) & 0x3F) << 6) | (byte(at + 2) & 0x3F);
        at += 3;
        return value;
    }
    char32_t value = ((lead & 0x07) << 18) | ((byte(at + 1) & 0x3F) << 12) | ((byte(at + 2) & 0x3F) << 6) |
                     (byte(at + 3) & 0x3F);
    at += 4;
    return value;
}

} // namespace base::utf8
