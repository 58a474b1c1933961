#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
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
    // Copied on change, shared by posts: a post takes one reference instead
    // of copying the whole list.
    std::mutex mutex_;
    std::shared_ptr<const Entries> entries_ = std::make_shared<const Entries>();
    std::uint64_t nextId_ = 1;
};

} // namespace base::detail
