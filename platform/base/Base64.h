#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

struct Base64Options {
    bool urlSafe = false;   // '-' and '_' instead of '+' and '/'
    bool padding = true;    // '=' to a multiple of four (encoding)
    std::size_t lineLength = 0; // break lines after this many characters (0 = never)
};

std::string base64Encode(std::span<const std::uint8_t> bytes, const Base64Options& options = {});
std::string base64Encode(std::string_view bytes, const Base64Options& options = {});

// Nothing on a character outside the alphabet, bad padding or a dangling
// single character. White space (line breaks in property lists, mail) is
// skipped; padding is optional.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text, const Base64Options& options = {});

} // namespace base
