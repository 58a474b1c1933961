#pragma once

#include <cstddef>
#include <string_view>

namespace base::utf8 {

// Length of the well-formed UTF-8 sequence at `bytes[at]` (1 to 4), or 0 when
// it is invalid: a stray continuation byte, an overlong form, a surrogate, a
// value past U+10FFFF or a sequence cut short.
std::size_t sequenceLength(std::string_view bytes, std::size_t at);

// Decodes the sequence at `bytes[at]`, which should be well formed, and moves
// `at` past it. A stray or cut-short sequence gives U+FFFD and skips one byte.
char32_t decode(std::string_view bytes, std::size_t& at);

// Number of UTF-16 code units the lead byte's sequence needs (0 for a
// continuation byte).
inline std::size_t utf16UnitsOfLead(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC0) return 0;
    if (lead < 0xF0) return 1;
    return 2;
}

} // namespace base::utf8
