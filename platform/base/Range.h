#pragma once

#include <cstddef>
#include <limits>

namespace base {

inline constexpr std::size_t kNotFound = std::numeric_limits<std::size_t>::max();

// A span of positions: in text, UTF-16 code units; in arrays and data, indexes.
struct Range {
    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    bool contains(std::size_t position) const { return position >= location && position - location < length; }
    // True when the range lies inside [0, size) without overflowing.
    bool fitsIn(std::size_t size) const { return location <= size && length <= size - location; }
    bool operator==(const Range&) const = default;
};

} // namespace base
