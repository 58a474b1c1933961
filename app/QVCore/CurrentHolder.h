#pragma once

// The process-wide "current" object of a kind (token, profile), read by the
// request layer off the main thread while the main thread replaces it.

#include <memory>
#include <mutex>

template <class T>
class CurrentHolder {
public:
    std::shared_ptr<T> get() const {
        std::lock_guard lock(mutex_);
        return current_;
    }

    void set(std::shared_ptr<T> value) {
        std::lock_guard lock(mutex_);
        current_ = std::move(value);
    }

    // Runs `change` on the slot under the lock, for a compare-and-replace.
    template <class Change>
    auto withLock(Change&& change) {
        std::lock_guard lock(mutex_);
        return change(current_);
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> current_;
};
