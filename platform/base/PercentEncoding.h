#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// Writes every byte as "%" and two upper-case hexadecimal digits, except the
// ASCII letters and digits and the ASCII characters listed in `kept`.
std::string percentEncode(std::string_view bytes, std::string_view kept = {});

// Undoes "%XX" escapes (either case of hexadecimal digit). Nothing when a "%"
// is not followed by two hexadecimal digits. The result is bytes, not
// necessarily text.
std::optional<std::string> percentDecode(std::string_view text);

} // namespace base
