#include "platform/net/RequestIdTracker.h"

#include "platform/base/DispatchQueue.h"

namespace net {

RequestIdTracker::RequestIdTracker(std::shared_ptr<base::DispatchQueue> queue) : queue_(std::move(queue)) {}

void RequestIdTracker::addID(std::string id, Block block, base::Duration timeout) {
    std::weak_ptr<RequestIdTracker> weak = weak_from_this();
    queue_->async([weak, id = std::move(id), block = std::move(block), timeout]() mutable {
        if (auto self = weak.lock()) self->addIDNow(std::move(id), std::move(block), timeout);
    });
}

void RequestIdTracker::addIDNow(std::string id, Block block, base::Duration timeout) {
    std::uint64_t serial;
    {
        std::lock_guard lock(mutex_);
        serial = ++nextSerial_;
        entries_[id] = Entry{std::move(block), serial};
    }
    std::weak_ptr<RequestIdTracker> weak = weak_from_this();
    queue_->after(timeout, [weak, id = std::move(id), serial] {
        auto self = weak.lock();
        if (!self) return;
        Block timedOut;
        {
            std::lock_guard lock(self->mutex_);
            auto found = self->entries_.find(id);
            // Answered (or registered anew) meanwhile: nothing to time out.
            if (found == self->entries_.end() || found->second.serial != serial) return;
            timedOut = std::move(found->second.block);
            self->entries_.erase(found);
        }
        if (timedOut) timedOut(nullptr);
    });
}

void RequestIdTracker::invokeForID(std::string id, base::ObjectPtr reply) {
    std::weak_ptr<RequestIdTracker> weak = weak_from_this();
    queue_->async([weak, id = std::move(id), reply = std::move(reply)] {
        auto self = weak.lock();
        if (!self) return;
        Block block;
        {
            std::lock_guard lock(self->mutex_);
            auto found = self->entries_.find(id);
            if (found == self->entries_.end()) return;
            block = std::move(found->second.block);
            self->entries_.erase(found);
        }
        if (block) block(reply);
    });
}

bool RequestIdTracker::invokeForIDNow(const std::string& id, const base::ObjectPtr& reply) {
    Block block;
    {
        std::lock_guard lock(mutex_);
        auto found = entries_.find(id);
        if (found == entries_.end()) return false;
        block = std::move(found->second.block);
        entries_.erase(found);
    }
    // Taken under the lock, so the time-out (or a queued reply) finds nothing.
    if (block) block(reply);
    return true;
}

void RequestIdTracker::removeID(std::string id) {
    std::weak_ptr<RequestIdTracker> weak = weak_from_this();
    queue_->async([weak, id = std::move(id)] {
        if (auto self = weak.lock()) {
            std::lock_guard lock(self->mutex_);
            self->entries_.erase(id);
        }
    });
}

void RequestIdTracker::removeAllIDs(bool timeOut) {
    std::weak_ptr<RequestIdTracker> weak = weak_from_this();
    queue_->async([weak, timeOut] {
        auto self = weak.lock();
        if (!self) return;
        std::map<std::string, Entry> entries;
        {
            std::lock_guard lock(self->mutex_);
            entries.swap(self->entries_);
        }
        if (timeOut)
            for (auto& [id, entry] : entries)
                if (entry.block) entry.block(nullptr);
    });
}

std::size_t RequestIdTracker::count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

} // namespace net
