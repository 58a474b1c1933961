#pragma once

// Open requests by id, each with the block that takes its reply and a
// time-out, bound to one serial queue: registering, delivering and timing out
// all run there in the order they were asked for, so an id is always
// registered before a reply for it is looked up. A block runs once: with the
// reply, or with null at the time-out; a reply after that finds nothing.
// Time-outs run on the process clock (virtual in tests).

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/base/TimePoint.h"

namespace base {
class DispatchQueue;
}

namespace net {

class RequestIdTracker : public std::enable_shared_from_this<RequestIdTracker> {
public:
    // null reply: timed out.
    using Block = std::function<void(const base::ObjectPtr& reply)>;

    explicit RequestIdTracker(std::shared_ptr<base::DispatchQueue> queue);
    static std::shared_ptr<RequestIdTracker> create(std::shared_ptr<base::DispatchQueue> queue) {
        return std::make_shared<RequestIdTracker>(std::move(queue));
    }

    // Registering an id again replaces the earlier block (which then never runs).
    void addID(std::string id, Block block, base::Duration timeout);
    // The same at once on the calling thread, for an id never registered
    // before (a queued reply or removal for an earlier use of it would meet
    // this registration); saves waking the tracker's queue.
    void addIDNow(std::string id, Block block, base::Duration timeout);
    // Runs the id's block with `reply` and forgets the id; unknown ids are ignored.
    void invokeForID(std::string id, base::ObjectPtr reply);
    // The same at once on the calling thread, when the id is registered now;
    // false (and nothing done) otherwise. Saves the reply two thread hand-overs;
    // a caller that may be ahead of a queued registration falls back to
    // invokeForID(), which runs after it.
    bool invokeForIDNow(const std::string& id, const base::ObjectPtr& reply);
    // Forgets the id without running its block.
    void removeID(std::string id);
    // Forgets every id; with `timeOut`, first runs each block as a time-out.
    void removeAllIDs(bool timeOut = false);

    const std::shared_ptr<base::DispatchQueue>& queue() const { return queue_; }
    // Open ids now (on the tracker's queue; a snapshot elsewhere).
    std::size_t count() const;

private:
    struct Entry {
        Block block;
        std::uint64_t serial;
    };

    std::shared_ptr<base::DispatchQueue> queue_;
    mutable std::mutex mutex_;  // for count() from other threads
    std::map<std::string, Entry> entries_;
    std::uint64_t nextSerial_ = 0;
};

} // namespace net
