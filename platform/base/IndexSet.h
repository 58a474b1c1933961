#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/base/Range.h"

namespace base {

// A set of array indexes, kept in ascending order without repeats. A value:
// copy it freely.
class IndexSet {
public:
    IndexSet() = default;
    IndexSet(std::initializer_list<std::size_t> indexes);
    static IndexSet inRange(Range range);

    void addIndex(std::size_t index);
    void addIndexesInRange(Range range);
    void removeIndex(std::size_t index);

    std::size_t count() const { return indexes_.size(); }
    bool empty() const { return indexes_.empty(); }
    bool containsIndex(std::size_t index) const;
    // kNotFound when empty.
    std::size_t firstIndex() const { return indexes_.empty() ? kNotFound : indexes_.front(); }
    std::size_t lastIndex() const { return indexes_.empty() ? kNotFound : indexes_.back(); }
    // True when every index is below `count`.
    bool fitsIn(std::size_t count) const { return indexes_.empty() || indexes_.back() < count; }

    const std::vector<std::size_t>& indexes() const { return indexes_; }
    auto begin() const { return indexes_.begin(); }
    auto end() const { return indexes_.end(); }

    bool operator==(const IndexSet&) const = default;

private:
    std::vector<std::size_t> indexes_;
};

// How a block enumeration walks its collection. Concurrent is a hint that
// may be ignored (and is, where the callbacks run under a lock).
enum class EnumerationOptions : unsigned { None = 0, Concurrent = 1u << 0, Reverse = 1u << 1 };

inline EnumerationOptions operator|(EnumerationOptions a, EnumerationOptions b) {
    return EnumerationOptions(unsigned(a) | unsigned(b));
}
inline bool hasOption(EnumerationOptions options, EnumerationOptions option) {
    return (unsigned(options) & unsigned(option)) != 0;
}

} // namespace base
