#include "platform/base/IndexSet.h"

#include <algorithm>

namespace base {

IndexSet::IndexSet(std::initializer_list<std::size_t> indexes) : indexes_(indexes) {
    std::sort(indexes_.begin(), indexes_.end());
    indexes_.erase(std::unique(indexes_.begin(), indexes_.end()), indexes_.end());
}

IndexSet IndexSet::inRange(Range range) {
    IndexSet set;
    set.addIndexesInRange(range);
    return set;
}

void IndexSet::addIndex(std::size_t index) {
    auto at = std::lower_bound(indexes_.begin(), indexes_.end(), index);
    if (at == indexes_.end() || *at != index) indexes_.insert(at, index);
}

void IndexSet::addIndexesInRange(Range range) {
    // A range running past the largest index stops there rather than wrap.
    std::size_t end = range.length > kNotFound - range.location ? kNotFound : range.end();
    for (std::size_t index = range.location; index < end; ++index) addIndex(index);
}

void IndexSet::removeIndex(std::size_t index) {
    auto at = std::lower_bound(indexes_.begin(), indexes_.end(), index);
    if (at != indexes_.end() && *at == index) indexes_.erase(at);
}

bool IndexSet::containsIndex(std::size_t index) const {
    return std::binary_search(indexes_.begin(), indexes_.end(), index);
}

} // namespace base
