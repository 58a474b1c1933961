#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/Object.h"

namespace base::detail {

// Insertion-ordered hash table of object keys, shared by Dictionary and Set.
// Small tables are searched linearly; past a few entries a probing index over
// the entry list is built. Removal leaves a hole that later compaction closes,
// so iteration order stays the order of first insertion.
class OrderedTable {
public:
    struct Entry {
        ObjectPtr key; // null for a removed entry
        ObjectPtr value;
        std::size_t hash = 0;
    };

    std::size_t size() const { return live_; }
    void reserve(std::size_t capacity) { entries_.reserve(capacity); }

    // The entry for `key`, or null.
    const Entry* find(const Object& key, std::size_t hash) const;
    Entry* find(const Object& key, std::size_t hash);
    // Replaces the value of an existing key (keeping its place and its
    // original key) or appends a new entry. True when an entry was added.
    bool assign(ObjectPtr key, std::size_t hash, ObjectPtr value);
    // True when an entry was removed.
    bool erase(const Object& key, std::size_t hash);
    void clear();

    // Entries in insertion order, including holes (key == nullptr).
    const std::vector<Entry>& slots() const { return entries_; }

    template <class F>
    void forEach(F&& body) const {
        for (const Entry& entry : entries_) {
            if (entry.key && !body(entry)) return;
        }
    }

private:
    std::size_t locate(const Object& key, std::size_t hash) const; // index into entries_ or npos
    void buildIndex();
    void indexInsert(std::size_t hash, std::uint32_t position);
    void compact();

    static constexpr std::size_t kLinearLimit = 16;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    static constexpr std::uint32_t kEmpty = 0;
    static constexpr std::uint32_t kRemoved = UINT32_MAX;

    std::vector<Entry> entries_;
    std::size_t live_ = 0;
    // Slot values: kEmpty, kRemoved or entry position + 1. Power-of-two size.
    std::vector<std::uint32_t> index_;
    std::size_t indexUsed_ = 0; // slots not kEmpty
};

} // namespace base::detail
