#pragma once

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/base/NoDestructor.h"

namespace typeset {

// The blocks of large vectors of one kind done with, kept for the next
// vectors of about their size. A long text's tables are remade on each edit
// and are megabytes: fresh blocks each keystroke grew the heap into pages
// never touched (a fault each 4 KB, tens of milliseconds on some keys), while
// the blocks of the edit before last are free by then. Blocks may be given
// back on any thread.
template <class T>
class VectorSpares {
public:
    // An empty vector with room for at least `capacity`.
    static std::vector<T> take(std::size_t capacity) {
        std::vector<T> block;
        if (capacity * sizeof(T) >= kSmallestBytes) block = shared().takeBlock(capacity);
        // A text that grows a little keeps fitting its block.
        if (block.capacity() < capacity) block.reserve(capacity + capacity / 8);
        return block;
    }

    // `block`, emptied, is kept if large; small ones are left to the allocator.
    static void give(std::vector<T>&& block) {
        block.clear();
        if (block.capacity() * sizeof(T) < kSmallestBytes) return;
        shared().giveBlock(std::move(block));
    }

private:
    // The blocks of the layout shown and of the one before it may still be
    // held while the next is made, and a key may lay out twice.
    static constexpr std::size_t kKept = 3;
    // Where the allocator starts mapping fresh pages for a block of its own.
    static constexpr std::size_t kSmallestBytes = 128 * 1024;

    static VectorSpares& shared() {
        static base::NoDestructor<VectorSpares> spares;
        return *spares;
    }

    std::vector<T> takeBlock(std::size_t capacity) {
        std::lock_guard lock(mutex_);
        // The smallest that fits, and not one far too big for a short text.
        auto best = blocks_.end();
        for (auto kept = blocks_.begin(); kept != blocks_.end(); ++kept)
            if (kept->capacity() >= capacity && kept->capacity() <= 2 * capacity &&
                (best == blocks_.end() || kept->capacity() < best->capacity()))
                best = kept;
        if (best == blocks_.end()) return {};
        std::vector<T> block = std::move(*best);
        blocks_.erase(best);
        return block;
    }

    void giveBlock(std::vector<T>&& block) {
        std::lock_guard lock(mutex_);
        if (blocks_.size() == kKept) blocks_.erase(blocks_.begin());
        blocks_.push_back(std::move(block));
    }

    std::mutex mutex_;
    std::vector<std::vector<T>> blocks_;
};

} // namespace typeset
