#include "platform/webimage/MemoryCache.h"

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"

namespace webimage {
namespace {

std::shared_ptr<gfx::Image> squareForMemoryCache(int side) { return gfx::Image::withBitmap(gfx::Bitmap(side, side)); }

TEST(MemoryCacheTest, CostIsDecodedBytesAndTheLeastRecentlyUsedGoFirst) {
    MemoryCache cache(3 * 10 * 10 * 4);
    cache.setImage("a", squareForMemoryCache(10));
    cache.setImage("b", squareForMemoryCache(10));
    cache.setImage("c", squareForMemoryCache(10));
    EXPECT_EQ(cache.totalCost(), 1200u);
    ASSERT_NE(cache.image("a"), nullptr);  // a is now the most recent
    cache.setImage("d", squareForMemoryCache(10));
    EXPECT_EQ(cache.image("b"), nullptr);
    EXPECT_NE(cache.image("a"), nullptr);
    EXPECT_EQ(cache.count(), 3u);

    cache.setImage("huge", squareForMemoryCache(100));  // larger than the limit: not kept
    EXPECT_EQ(cache.image("huge"), nullptr);
    cache.setImage("a", squareForMemoryCache(5));  // replacing adjusts the cost
    EXPECT_EQ(cache.totalCost(), 800u + 100u);
    cache.setCostLimit(500);
    EXPECT_LE(cache.totalCost(), 500u);
    cache.removeAll();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.totalCost(), 0u);
}

TEST(MemoryCacheTest, AnimatedImagesCostEveryFrame) {
    std::vector<gfx::Image::Frame> frames;
    for (int i = 0; i < 3; ++i) frames.push_back({std::make_shared<const gfx::Bitmap>(8, 4), 0.1});
    auto animated = gfx::Image::animated(std::move(frames));
    EXPECT_EQ(MemoryCache::costOf(*animated), 3u * 8 * 4 * 4);
    EXPECT_GE(MemoryCache::defaultCostLimit(), 32ull << 20);
    EXPECT_LE(MemoryCache::defaultCostLimit(), 512ull << 20);
}

} // namespace
} // namespace webimage
