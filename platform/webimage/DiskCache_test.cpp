#include "platform/webimage/DiskCache.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace webimage {
namespace {

class DiskCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("qv-disk-cache-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

std::vector<std::uint8_t> bytesForDiskCache(std::size_t size, std::uint8_t value) {
    return std::vector<std::uint8_t>(size, value);
}

TEST_F(DiskCacheTest, StoresUnderDigestNamesAndReadsBack) {
    DiskCache cache(folder_);
    const std::string key = "http://127.0.0.1:1/img/cover/1.png?w=10&h=10";
    EXPECT_FALSE(cache.contains(key));
    EXPECT_FALSE(cache.data(key, 1000).has_value());
    ASSERT_TRUE(cache.store(key, bytesForDiskCache(100, 7)));
    EXPECT_TRUE(cache.contains(key));
    EXPECT_EQ(cache.pathForKey(key).filename().string().size(), 32u);
    EXPECT_EQ(cache.pathForKey(key).filename().string().find("cover"), std::string::npos);
    EXPECT_EQ(*cache.data(key, 1000), bytesForDiskCache(100, 7));
    EXPECT_FALSE(cache.data(key, 99).has_value());  // over the bound: not read
    // Writing again replaces the whole file, and leaves no temporary behind.
    ASSERT_TRUE(cache.store(key, bytesForDiskCache(10, 9)));
    EXPECT_EQ(*cache.data(key, 1000), bytesForDiskCache(10, 9));
    std::size_t files = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder_)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
    cache.remove(key);
    EXPECT_FALSE(cache.contains(key));
}

TEST_F(DiskCacheTest, TrimDropsOldFilesThenTheOldestUntilUnderHalfTheCap) {
    DiskCache cache(folder_);
    cache.setMaxSize(1000);
    auto now = std::filesystem::file_time_type::clock::now();
    for (int i = 0; i < 6; ++i) {
        std::string key = "k" + std::to_string(i);
        ASSERT_TRUE(cache.store(key, bytesForDiskCache(200, std::uint8_t(i))));
        std::filesystem::last_write_time(cache.pathForKey(key), now - std::chrono::hours(6 - i));
    }
    ASSERT_TRUE(cache.store("ancient", bytesForDiskCache(10, 1)));
    std::filesystem::last_write_time(cache.pathForKey("ancient"), now - std::chrono::hours(24 * 8));
    // A write that never finished, long ago.
    std::ofstream(folder_ / ".tmp-leftover") << "x";
    std::filesystem::last_write_time(folder_ / ".tmp-leftover", now - std::chrono::hours(1));

    EXPECT_EQ(cache.totalSize(), 1210u);
    cache.trim();
    EXPECT_FALSE(cache.contains("ancient"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / ".tmp-leftover"));
    // 1,200 bytes over a cap of 1,000: the oldest go until at most 500 remain.
    EXPECT_FALSE(cache.contains("k0"));
    EXPECT_FALSE(cache.contains("k3"));
    EXPECT_TRUE(cache.contains("k4"));
    EXPECT_TRUE(cache.contains("k5"));
    EXPECT_EQ(cache.totalSize(), 400u);
    EXPECT_EQ(cache.fileCount(), 2u);
    cache.removeAll();
    EXPECT_EQ(cache.fileCount(), 0u);
}

} // namespace
} // namespace webimage
