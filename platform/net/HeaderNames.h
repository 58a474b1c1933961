#pragma once

#include <string_view>

namespace net {

inline char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// HTTP header names compare without regard to ASCII case.
bool sameHeaderName(std::string_view a, std::string_view b);

} // namespace net
