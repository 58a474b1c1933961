#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Notification.h"

namespace base::detail {

// The observer table behind a NotificationCenter; tokens and queued
// main-thread posts hold it, so they may outlive the center.
class NotificationRegistry {
public:
    using Callback = std::function<void(const Notification&)>;

    std::uint64_t add(const void* owner, std::string name, const std::shared_ptr<Object>& object, Callback callback);
    void remove(std::uint64_t id);
    void removeOwner(const void* owner, const std::string_view* name);
    void post(const Notification& notification);

private:
    struct Entry {
        std::uint64_t id;
        const void* owner;
        std::string name;
        bool filtersObject;
        std::weak_ptr<Object> object;
        Callback callback;
        std::atomic<bool> removed{false};
    };

    bool matches(const Entry& entry, const Notification& notification) const;

    using Entries = std::vector<std::shared_ptr<Entry>>;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    // Observers by the name they listen for (the empty name: every name),
    // each list in the order of adding. Copied on change, shared by posts: a
    // post takes one reference and reads only the lists its name needs.
    struct Table {
        std::unordered_map<std::string, std::shared_ptr<const Entries>, NameHash, std::equal_to<>> byName;
        std::shared_ptr<const Entries> anyName = std::make_shared<const Entries>();
    };
    void removeWhere(const std::function<bool(const Entry&)>& doomed);

    std::mutex mutex_;
    std::shared_ptr<const Table> table_ = std::make_shared<const Table>();
    std::uint64_t nextId_ = 1;
};

} // namespace base::detail
