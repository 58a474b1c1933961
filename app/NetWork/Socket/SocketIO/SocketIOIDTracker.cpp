#include "app/NetWork/Socket/SocketIO/SocketIOIDTracker.h"

#include "platform/base/DispatchQueue.h"
#include "platform/net/RequestIdTracker.h"

SocketIOIDTracker::SocketIOIDTracker()
    : tracker_(net::RequestIdTracker::create(base::DispatchQueue::createSerial("com.socketIOIDTracker"))) {}

SocketIOIDTracker::~SocketIOIDTracker() = default;

void SocketIOIDTracker::addID(std::string id, Block block, base::Duration timeout) {
    tracker_->addID(std::move(id), std::move(block), timeout);
}

void SocketIOIDTracker::addUniqueID(std::string id, Block block, base::Duration timeout) {
    tracker_->addIDNow(std::move(id), std::move(block), timeout);
}

void SocketIOIDTracker::invokeForID(std::string id, base::ObjectPtr reply) {
    // A reply comes a network round trip after its registration was queued,
    // so the id is nearly always open already and its block runs here; the
    // queued path keeps the order when it is not.
    if (tracker_->invokeForIDNow(id, reply)) return;
    tracker_->invokeForID(std::move(id), std::move(reply));
}

void SocketIOIDTracker::removeID(std::string id) { tracker_->removeID(std::move(id)); }

std::size_t SocketIOIDTracker::count() const { return tracker_->count(); }
