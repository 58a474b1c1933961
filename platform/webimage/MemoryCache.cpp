#include "platform/webimage/MemoryCache.h"

#include <algorithm>
#include <unistd.h>

#include "platform/gfx/Image.h"

namespace webimage {

MemoryCache::MemoryCache(std::uint64_t costLimit) : costLimit_(costLimit) {}

std::shared_ptr<gfx::Image> MemoryCache::image(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->image;
}

void MemoryCache::setImage(const std::string& key, std::shared_ptr<gfx::Image> image) {
    if (!image) return;
    std::uint64_t cost = costOf(*image);
    std::lock_guard lock(mutex_);
    if (auto found = index_.find(key); found != index_.end()) {
        totalCost_ -= found->second->cost;
        entries_.erase(found->second);
        index_.erase(found);
    }
    if (cost > costLimit_) return;
    entries_.push_front({key, std::move(image), cost});
    index_[key] = entries_.begin();
    totalCost_ += cost;
    evictLocked();
}

void MemoryCache::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto found = index_.find(key);
    if (found == index_.end()) return;
    totalCost_ -= found->second->cost;
    entries_.erase(found->second);
    index_.erase(found);
}

void MemoryCache::removeAll() {
    std::list<Entry> dropped;  // images are freed after the lock is let go
    {
        std::lock_guard lock(mutex_);
        dropped.swap(entries_);
        index_.clear();
        totalCost_ = 0;
    }
}

std::uint64_t MemoryCache::totalCost() const {
    std::lock_guard lock(mutex_);
    return totalCost_;
}

std::size_t MemoryCache::count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::uint64_t MemoryCache::costLimit() const {
    std::lock_guard lock(mutex_);
    return costLimit_;
}

void MemoryCache::setCostLimit(std::uint64_t limit) {
    std::lock_guard lock(mutex_);
    costLimit_ = limit;
    evictLocked();
}

void MemoryCache::evictLocked() {
    while (totalCost_ > costLimit_ && !entries_.empty()) {
        totalCost_ -= entries_.back().cost;
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
}

std::uint64_t MemoryCache::costOf(const gfx::Image& image) {
    gfx::Size pixels = image.pixelSize();
    auto perFrame = static_cast<std::uint64_t>(std::max(0.0, pixels.width) * std::max(0.0, pixels.height) * 4);
    return perFrame * std::max<std::uint64_t>(1, image.frameCount());
}

std::uint64_t MemoryCache::defaultCostLimit() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    std::uint64_t total = pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
    return std::clamp<std::uint64_t>(total / 10, 32ull << 20, 512ull << 20);
}

} // namespace webimage
