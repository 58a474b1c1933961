#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>

namespace ui {

// A row (or item) in a section of a table or collection view.
struct IndexPath {
    int section = 0;
    int row = 0;

    constexpr IndexPath() = default;
    constexpr IndexPath(int section, int row) : section(section), row(row) {}
    // Collection views call the row an item.
    constexpr int item() const { return row; }
    static constexpr IndexPath forItem(int item, int section) { return {section, item}; }

    constexpr auto operator<=>(const IndexPath&) const = default;
    std::string description() const { return "[" + std::to_string(section) + ", " + std::to_string(row) + "]"; }
};

struct IndexPathHash {
    std::size_t operator()(const IndexPath& p) const {
        return std::hash<long long>()((static_cast<long long>(p.section) << 32) ^ static_cast<unsigned>(p.row));
    }
};

} // namespace ui
