#pragma once

#include <string_view>

namespace base {

// Compares two UTF-8 texts after Unicode case folding, in UTF-16 code unit
// order (so "A" and "a" are equal and both sort before "b"): -1, 0 or 1.
// Invalid sequences read as U+FFFD.
int caseInsensitiveCompare(std::string_view a, std::string_view b);

} // namespace base
