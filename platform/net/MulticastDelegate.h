#pragma once

// A list of delegates, each with the queue it wants to be called on. A message
// sent to the list reaches every live delegate asynchronously on its own
// queue; delegates are held weakly and a delegate gone by then is skipped.

#include <algorithm>
#include <cstdint>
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

    // A batch of `count` items shared out: `share` (asked on the sender's
    // thread, once per live delegate, in order) returns the ascending indexes
    // of the items that delegate takes. Delegates on one queue get one block,
    // which hands the items to them in the batch's order (an item taken by
    // several goes to them in the list's order): what they do with a batch
    // keeps the order it was sent in, whichever of them takes each item.
    using Share = std::vector<std::uint32_t>;
    void sendShares(const std::function<Share(const Delegate&)>& share,
                    const std::function<void(Delegate&, std::uint32_t)>& deliver) const {
        std::vector<Entry> entries;
        {
            std::lock_guard lock(mutex_);
            entries = entries_;
        }
        struct Group {
            std::shared_ptr<base::DispatchQueue> queue;
            std::vector<std::weak_ptr<Delegate>> delegates;
            std::vector<std::pair<std::uint32_t, std::uint32_t>> steps;  // item, then its delegate's slot
        };
        std::vector<Group> groups;
        for (auto& entry : entries) {
            auto strong = entry.delegate.lock();
            if (!strong) continue;
            auto items = share(*strong);
            if (items.empty()) continue;
            auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.queue == entry.queue; });
            if (group == groups.end()) group = groups.insert(groups.end(), Group{entry.queue, {}, {}});
            const auto slot = static_cast<std::uint32_t>(group->delegates.size());
            group->delegates.push_back(entry.delegate);
            for (auto item : items) group->steps.emplace_back(item, slot);
        }
        for (auto& group : groups) {
            // Each delegate's steps are ascending and the slots were added in
            // order: a stable sort by item keeps the list's order within one.
            auto byItem = [](const auto& a, const auto& b) { return a.first < b.first; };
            if (group.delegates.size() > 1) std::stable_sort(group.steps.begin(), group.steps.end(), byItem);
            group.queue->async([delegates = std::move(group.delegates), steps = std::move(group.steps), deliver] {
                std::vector<std::shared_ptr<Delegate>> strong;
                strong.reserve(delegates.size());
                for (const auto& delegate : delegates) strong.push_back(delegate.lock());
                for (auto [item, slot] : steps)
                    if (strong[slot]) deliver(*strong[slot], item);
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
