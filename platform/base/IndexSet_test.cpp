#include "platform/base/IndexSet.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(IndexSet, KeepsIndexesSortedAndUnique) {
    IndexSet set{5, 1, 3, 1};
    EXPECT_EQ(set.indexes(), (std::vector<std::size_t>{1, 3, 5}));
    set.addIndex(4);
    set.addIndex(3);
    set.removeIndex(1);
    set.removeIndex(9);
    EXPECT_EQ(set.indexes(), (std::vector<std::size_t>{3, 4, 5}));
    EXPECT_TRUE(set.containsIndex(4));
    EXPECT_FALSE(set.containsIndex(1));
    EXPECT_EQ(set.firstIndex(), 3u);
    EXPECT_EQ(set.lastIndex(), 5u);
    EXPECT_TRUE(set.fitsIn(6));
    EXPECT_FALSE(set.fitsIn(5));
}

TEST(IndexSet, RangesAndTheEmptySet) {
    EXPECT_EQ(IndexSet::inRange({2, 3}), (IndexSet{2, 3, 4}));
    IndexSet empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.firstIndex(), kNotFound);
    EXPECT_EQ(empty.lastIndex(), kNotFound);
    EXPECT_TRUE(empty.fitsIn(0));
    EXPECT_EQ(IndexSet::inRange({7, 0}), empty);
}

TEST(IndexSet, OptionsCombine) {
    auto both = EnumerationOptions::Concurrent | EnumerationOptions::Reverse;
    EXPECT_TRUE(hasOption(both, EnumerationOptions::Reverse));
    EXPECT_TRUE(hasOption(both, EnumerationOptions::Concurrent));
    EXPECT_FALSE(hasOption(EnumerationOptions::None, EnumerationOptions::Reverse));
}

} // namespace
} // namespace base
