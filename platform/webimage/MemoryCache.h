#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace gfx {
class Image;
}

namespace webimage {

// Decoded images by key, bounded by their decoded size: past the limit the
// least recently used go first. Safe from any thread; answers at once.
class MemoryCache {
public:
    explicit MemoryCache(std::uint64_t costLimit = defaultCostLimit());

    std::shared_ptr<gfx::Image> image(const std::string& key);
    // An image larger than the whole limit is not kept.
    void setImage(const std::string& key, std::shared_ptr<gfx::Image> image);
    void remove(const std::string& key);
    void removeAll();

    std::uint64_t totalCost() const;
    std::size_t count() const;
    std::uint64_t costLimit() const;
    void setCostLimit(std::uint64_t limit);

    // Bytes of the decoded pixels of every frame.
    static std::uint64_t costOf(const gfx::Image& image);
    // A share of the device's memory: a tenth, between 32 and 512 MiB.
    static std::uint64_t defaultCostLimit();

private:
    struct Entry {
        std::string key;
        std::shared_ptr<gfx::Image> image;
        std::uint64_t cost = 0;
    };
    void evictLocked();

    mutable std::mutex mutex_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::uint64_t totalCost_ = 0;
    std::uint64_t costLimit_;
};

} // namespace webimage
