#include "platform/base/OrderedTable.h"

#include <bit>

namespace base::detail {
namespace {

// Spreads the hash over the slot bits; identity hashes (addresses) have
// their low bits all zero.
std::size_t startSlot(std::size_t hash, std::size_t mask) {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
}

} // namespace

std::size_t OrderedTable::locate(const Object& key, std::size_t hash) const {
    if (index_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const Entry& entry = entries_[i];
            if (entry.key && entry.hash == hash && (entry.key.get() == &key || entry.key->isEqual(key))) return i;
        }
        return npos;
    }
    std::size_t mask = index_.size() - 1;
    for (std::size_t slot = startSlot(hash, mask);; slot = (slot + 1) & mask) {
        std::uint32_t value = index_[slot];
        if (value == kEmpty) return npos;
        if (value == kRemoved) continue;
        const Entry& entry = entries_[value - 1];
        if (entry.hash == hash && entry.key && (entry.key.get() == &key || entry.key->isEqual(key))) return value - 1;
    }
}

const OrderedTable::Entry* OrderedTable::find(const Object& key, std::size_t hash) const {
    std::size_t position = locate(key, hash);
    return position == npos ? nullptr : &entries_[position];
}

OrderedTable::Entry* OrderedTable::find(const Object& key, std::size_t hash) {
    std::size_t position = locate(key, hash);
    return position == npos ? nullptr : &entries_[position];
}

bool OrderedTable::assign(ObjectPtr key, std::size_t hash, ObjectPtr value) {
    if (Entry* existing = find(*key, hash)) {
        existing->value = std::move(value);
        return false;
    }
    entries_.push_back({std::move(key), std::move(value), hash});
    ++live_;
    if (!index_.empty()) {
        // Keep the probe chains short: at most half the slots in use.
        if ((indexUsed_ + 1) * 2 > index_.size()) {
            buildIndex();
        } else {
            indexInsert(hash, static_cast<std::uint32_t>(entries_.size()));
        }
    } else if (entries_.size() > kLinearLimit) {
        buildIndex();
    }
    return true;
}

bool OrderedTable::erase(const Object& key, std::size_t hash) {
    std::size_t position = locate(key, hash);
    if (position == npos) return false;
    if (!index_.empty()) {
        std::size_t mask = index_.size() - 1;
        for (std::size_t slot = startSlot(hash, mask);; slot = (slot + 1) & mask) {
            if (index_[slot] == position + 1) {
                index_[slot] = kRemoved;
                break;
            }
        }
    }
    entries_[position] = Entry{};
    --live_;
    if (position + 1 == entries_.size()) {
        // Trailing holes cost nothing to drop and make pop-from-the-end cheap.
        while (!entries_.empty() && !entries_.back().key) entries_.pop_back();
    }
    if (entries_.size() > 16 && live_ * 2 < entries_.size()) compact();
    return true;
}

void OrderedTable::clear() {
    entries_.clear();
    index_.clear();
    live_ = 0;
    indexUsed_ = 0;
}

void OrderedTable::compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key) {
            if (out != i) entries_[out] = std::move(entries_[i]);
            ++out;
        }
    }
    entries_.resize(out);
    if (entries_.size() > kLinearLimit) {
        buildIndex();
    } else {
        index_.clear();
        indexUsed_ = 0;
    }
}

void OrderedTable::buildIndex() {
    std::size_t wanted = std::bit_ceil(std::max<std::size_t>(16, (entries_.size() + 1) * 2));
    index_.assign(wanted, kEmpty);
    indexUsed_ = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key) indexInsert(entries_[i].hash, static_cast<std::uint32_t>(i + 1));
    }
}

void OrderedTable::indexInsert(std::size_t hash, std::uint32_t position) {
    std::size_t mask = index_.size() - 1;
    std::size_t slot = startSlot(hash, mask);
    while (index_[slot] != kEmpty) slot = (slot + 1) & mask;
    index_[slot] = position;
    ++indexUsed_;
}

} // namespace base::detail
