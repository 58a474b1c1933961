#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/net/MulticastDelegate.h"

namespace base {
class DispatchQueue;
}
namespace net {
struct SocketIOEventPacket;
}
class SocketIORecieveProcess;
class SocketIOMessageRecieveProcess;
class SocketIOPresenceRecieveProcess;
class SocketIONotifyMessageProcess;
class SocketIOCommunityMessageProcess;
class SockIOResponseMessageProcess;
class SocketIOGiftMessageProcess;

// Fans every received event out to the message processors: each argument of
// a packet goes, in order, to every processor on the processor's own serial
// queue, so one processor keeps the arrival order of its events.
class SocketIOCore {
public:
    SocketIOCore();
    ~SocketIOCore();
    SocketIOCore(const SocketIOCore&) = delete;
    SocketIOCore& operator=(const SocketIOCore&) = delete;

    // Builds the multicast delegate and the five processors with their types.
    void registerProcess();
    // On the core queue. Arguments that are not dictionaries are logged and skipped.
    void processPacket(const net::SocketIOEventPacket& packet);
    // The same for a burst, in order: each processor gets its share of the
    // burst in one task on its queue instead of one task per event.
    void processPackets(std::vector<net::SocketIOEventPacket>& packets);
    // Adds "<eventName>_response" to the response processor unless it is there.
    void registerResponseMessageIfNotContain(std::string_view eventName);

    void addDelegate(const std::shared_ptr<SocketIORecieveProcess>& delegate,
                     const std::shared_ptr<base::DispatchQueue>& queue);
    void removeDelegate(const std::shared_ptr<SocketIORecieveProcess>& delegate,
                        const std::shared_ptr<base::DispatchQueue>& queue);
    void removeDelegate(const std::shared_ptr<SocketIORecieveProcess>& delegate);

    const std::shared_ptr<base::DispatchQueue>& coreQueue() const { return coreQueue_; }
    const void* coreQueueTag() const { return this; }
    bool isInCoreQueue() const;

    const std::shared_ptr<SocketIOMessageRecieveProcess>& messageProcess() const { return messageProcess_; }
    const std::shared_ptr<SocketIOPresenceRecieveProcess>& presenceProcess() const { return presenceProcess_; }
    const std::shared_ptr<SocketIONotifyMessageProcess>& notifyProcess() const { return notifyProcess_; }
    const std::shared_ptr<SocketIOCommunityMessageProcess>& communityProcess() const { return communityProcess_; }
    const std::shared_ptr<SockIOResponseMessageProcess>& responseProcess() const { return responseProcess_; }

private:
    // Runs `work` on the core queue: at once when already there; otherwise
    // asynchronously, or waiting for it when `wait`.
    void onCoreQueue(std::function<void()> work, bool wait);

    std::shared_ptr<base::DispatchQueue> coreQueue_;
    // The one serial queue the room processors share (see registerProcess).
    std::shared_ptr<base::DispatchQueue> processorQueue_;
    std::shared_ptr<net::MulticastDelegate<SocketIORecieveProcess>> multicastDelegate_;
    std::shared_ptr<SocketIOMessageRecieveProcess> messageProcess_;
    std::shared_ptr<SocketIOPresenceRecieveProcess> presenceProcess_;
    std::shared_ptr<SocketIONotifyMessageProcess> notifyProcess_;
    std::shared_ptr<SocketIOCommunityMessageProcess> communityProcess_;
    std::shared_ptr<SockIOResponseMessageProcess> responseProcess_;
    std::shared_ptr<SocketIOGiftMessageProcess> giftProcess_;  // a slot only; never created
};
