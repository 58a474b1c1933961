#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace typeset {

// One decoded character and the bytes it came from.
struct DecodedCharacter {
    char32_t codepoint;
    std::size_t offset;
    std::size_t length;
};

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes UTF-8; every byte that does not start a well-formed sequence (bad lead
// byte, truncated or overlong sequence, surrogate, beyond U+10FFFF) becomes one
// U+FFFD, so the result covers the input exactly and never fails.
std::vector<DecodedCharacter> decodeUtf8(std::string_view text);

} // namespace typeset
