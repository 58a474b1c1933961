#pragma once

// A list of delegates, each with the queue it wants to be called on. A message
// sent to the list reaches every live delegate asynchronously on its own
// queue; delegates are held weakly and a delegate gone by then is skipped.

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/base/DispatchQueue.h"

namespace net {

template <class Delegate>
class MulticastDelegate {
public:
    void addDelegate(const std::shared_ptr<Delegate>& delegate, std::shared_ptr<base::DispatchQueue> queue) {
        if (!delegate || !queue) return;
        std::lock_guard lock(mutex_);
        entries_.push_back({delegate, delegate.get(), std::move(queue)});
    }

    // Every entry of the delegate on that queue.
    void removeDelegate(const Delegate* delegate, const base::DispatchQueue* queue) {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [&](const Entry& entry) { return entry.identity == delegate && entry.queue.get() == queue; });
    }

    // Every entry of the delegate, whatever its queue.
    void removeDelegate(const Delegate* delegate) {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [&](const Entry& entry) { return entry.identity == delegate; });
    }

    void removeAllDelegates() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

    // `message` is copied once per delegate; it runs on that delegate's queue.
    // With `wants`, only delegates it accepts (asked on the sender's thread) are sent to.
    void send(const std::function<void(Delegate&)>& message,
              const std::function<bool(const Delegate&)>& wants = nullptr) const {
        std::vector<Entry> entries;
        {
            std::lock_guard lock(mutex_);
            entries = entries_;
        }
        for (auto& entry : entries) {
            if (wants) {
                auto strong = entry.delegate.lock();
                if (!strong || !wants(*strong)) continue;
            }
            entry.queue->async([delegate = entry.delegate, message] {
                if (auto strong = delegate.lock()) message(*strong);
            });
        }
    }

    // A message made for each delegate: `make` (asked on the sender's thread,
    // once per live delegate, in order) returns what that delegate gets, or
    // an empty function to skip it. Lets a sender hand each delegate only its
    // share of a batch, in one hop.
    using Message = std::function<void(Delegate&)>;
    void sendEach(const std::function<Message(const Delegate&)>& make) const {
        std::vector<Entry> entries;
        {
            std::lock_guard lock(mutex_);
            entries = entries_;
        }
        for (auto& entry : entries) {
            auto strong = entry.delegate.lock();
            if (!strong) continue;
            auto message = make(*strong);
            if (!message) continue;
            entry.queue->async([delegate = entry.delegate, message = std::move(message)] {
                if (auto strong = delegate.lock()) message(*strong);
            });
        }
    }

private:
    struct Entry {
        std::weak_ptr<Delegate> delegate;
        const Delegate* identity;
        std::shared_ptr<base::DispatchQueue> queue;
    };

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

} // namespace net
