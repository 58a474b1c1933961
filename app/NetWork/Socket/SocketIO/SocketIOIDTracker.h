#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/base/TimePoint.h"

namespace net {
class RequestIdTracker;
}

// The open socket requests: each id with the block that takes its reply,
// registered and timed out on the serial queue "com.socketIOIDTracker". A
// block runs once: with the reply (on the thread that hands the reply in,
// when the id is open by then), or with null when the time-out comes first
// (a later reply is dropped).
class SocketIOIDTracker {
public:
    using Block = std::function<void(const base::ObjectPtr& reply)>;

    SocketIOIDTracker();
    ~SocketIOIDTracker();

    void addID(std::string id, Block block, base::Duration timeout);
    // Registered at once on the calling thread, for an id never used before.
    void addUniqueID(std::string id, Block block, base::Duration timeout);
    void invokeForID(std::string id, base::ObjectPtr reply);
    // The id is forgotten without a reply or time-out ever running its block.
    void removeID(std::string id);
    std::size_t count() const;

private:
    std::shared_ptr<net::RequestIdTracker> tracker_;
};
