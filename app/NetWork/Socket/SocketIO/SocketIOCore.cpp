#include "app/NetWork/Socket/SocketIO/SocketIOCore.h"

#include <initializer_list>
#include <spdlog/spdlog.h>

#include "app/NetWork/Socket/SocketIO/SockIOResponseMessageProcess.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCommunityMessageProcess.h"
#include "app/NetWork/Socket/SocketIO/SocketIOGiftMessageProcess.h"
#include "app/NetWork/Socket/SocketIO/SocketIOMessageRecieveProcess.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifyMessageProcess.h"
#include "app/NetWork/Socket/SocketIO/SocketIOPresenceRecieveProcess.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/net/SocketIOClient.h"

namespace {

void addTypes(SocketIORecieveProcess& process, std::initializer_list<std::string_view> types) {
    for (auto type : types) process.addContainTypeForProcess(type);
}

template <class Process>
void ensure(std::shared_ptr<Process>& process, const std::shared_ptr<base::DispatchQueue>& queue) {
    if (!process) process = std::make_shared<Process>(queue);
}

} // namespace

SocketIOCore::SocketIOCore()
    : coreQueue_(base::DispatchQueue::createSerial("socketIOMessagecore")),
      processorQueue_(base::DispatchQueue::createSerial("socketIOMessageprocessors")) {
    coreQueue_->setSpecific(coreQueueTag(), coreQueueTag());
}

SocketIOCore::~SocketIOCore() = default;

bool SocketIOCore::isInCoreQueue() const { return base::DispatchQueue::getSpecific(coreQueueTag()) == coreQueueTag(); }

void SocketIOCore::registerProcess() {
    multicastDelegate_ = std::make_shared<net::MulticastDelegate<SocketIORecieveProcess>>();
    // The room processors share one serial queue: what they post then reaches
    // the main thread in the order the server sent it (on queues of their own,
    // a room's first user count could come after the enter line sent behind
    // it, and the chat list, which starts at that count, lost it). Not the
    // core's queue: a chat flood's model work stays off the thread that hands
    // the events out.

    ensure(messageProcess_, processorQueue_);
    addDelegate(messageProcess_, messageProcess_->processQueue());
    addTypes(*messageProcess_, {"result", "chatMessage", "hornMessage", "singleChat", "user_grabed_redpack",
                                "plu_user_grabed_redpack", "community_collective_task_state_update", "sendBigGift",
                                "sendGift", "sendGift2User", "luckyGiftWinning", "user_praised", "sendStar",
                                "forceStop"});

    ensure(presenceProcess_, processorQueue_);
    addDelegate(presenceProcess_, presenceProcess_->processQueue());
    addTypes(*presenceProcess_,
             {"result", "usercount", "room_uv_total", "room_popular_total", "BubbleUserList", "forceWarning",
              "praise_winning", "redpack_overdue", "redpack_picked_up", "room_hot", "flashinfo", "gift_reset",
              "userRoomPromoteManagerV2", "userRoomDegradeManagerV2", "userRoomKickoutAll", "userRoomKickoutV2",
              "userRoomBanpeakV2", "userRoomKickout", "psUpdate", "plu_assign_redpack", "assign_redpack"});

    ensure(notifyProcess_, processorQueue_);
    addDelegate(notifyProcess_, notifyProcess_->processQueue());
    addTypes(*notifyProcess_, {"enterMessage", "attention", "attention_user_update", "room_share",
                               "notification_system", "levelMsg", "topNoticeMessage", "voteStatus", "voteTop", "vote",
                               "psNotice"});

    ensure(communityProcess_, processorQueue_);
    addDelegate(communityProcess_, communityProcess_->processQueue());
    addTypes(*communityProcess_,
             {"gold_exp_update", "daily_task_init", "daily_task_update", "active_level_update", "active_stage_update",
              "community_notice_update", "assign_redpack", "AssignRedpack", "grabed_redpack_result",
              "pond_remain_change", "redpack_overdue", "redpack_picked_up", "hot_circle_update",
              "community_exp_update", "community_collective_task_state_update", "community_collective_task_add",
              "community_collective_task_del", "community_collective_task_update", "group_color_change"});

    // Replies only post a notification for the connection to match: they are
    // handled on the core queue itself, one thread hand-over less on every
    // request's way back.
    if (!responseProcess_) responseProcess_ = std::make_shared<SockIOResponseMessageProcess>(coreQueue_);
    addDelegate(responseProcess_, responseProcess_->processQueue());
    addTypes(*responseProcess_, {"userlist"});
}

void SocketIOCore::processPacket(const net::SocketIOEventPacket& packet) {
    std::vector<net::SocketIOEventPacket> one{packet};
    processPackets(one);
}

namespace {

struct ReceivedArgument {
    std::shared_ptr<base::Dictionary> argument;
    std::shared_ptr<const std::string> name;
};

} // namespace

void SocketIOCore::processPackets(std::vector<net::SocketIOEventPacket>& packets) {
    if (!multicastDelegate_) return;
    auto received = std::make_shared<std::vector<ReceivedArgument>>();
    received->reserve(packets.size());
    std::shared_ptr<const std::string> name;
    for (auto& packet : packets) {
        if (!packet.args) continue;
        // A burst is mostly one type: its events share one copy of the name.
        if (!name || *name != packet.name) name = std::make_shared<const std::string>(std::move(packet.name));
        for (std::size_t i = 0; i < packet.args->count(); ++i) {
            auto argument = std::dynamic_pointer_cast<base::Dictionary>(packet.args->objectAtIndex(i));
            if (!argument) {
                spdlog::warn("socket event {} has an argument that is not an object; dropped", *name);
                continue;
            }
            received->push_back({std::move(argument), name});
        }
    }
    if (received->empty()) return;
    // A processor ignores types it does not contain; not waking it for them
    // changes nothing it does. The room processors share a queue: one block
    // hands them the batch in the order received.
    multicastDelegate_->sendShares(
        [&received](const SocketIORecieveProcess& process) {
            net::MulticastDelegate<SocketIORecieveProcess>::Share share;
            const std::string* lastName = nullptr;
            bool lastIncluded = false;
            for (std::uint32_t i = 0; i < received->size(); ++i) {
                const auto& name = *(*received)[i].name;
                // Bursts are mostly one type: ask the processor once per run of it.
                if (!lastName || name != *lastName) {
                    lastIncluded = process.isIncludeType(name);
                    lastName = &name;
                }
                if (lastIncluded) share.push_back(i);
            }
            return share;
        },
        [received](SocketIORecieveProcess& target, std::uint32_t i) {
            target.didRecieveMessage((*received)[i].argument, *(*received)[i].name);
        });
}

void SocketIOCore::registerResponseMessageIfNotContain(std::string_view eventName) {
    if (!responseProcess_) return;
    responseProcess_->addContainTypeForProcess(std::string(eventName) + "_response");
}

void SocketIOCore::onCoreQueue(std::function<void()> work, bool wait) {
    if (isInCoreQueue())
        work();
    else if (wait)
        coreQueue_->sync(work);
    else
        coreQueue_->async(std::move(work));
}

void SocketIOCore::addDelegate(const std::shared_ptr<SocketIORecieveProcess>& delegate,
                               const std::shared_ptr<base::DispatchQueue>& queue) {
    auto delegates = multicastDelegate_;
    if (!delegates) return;
    // Added at once (the list locks itself): events that follow must reach it.
    delegates->addDelegate(delegate, queue);
}

void SocketIOCore::removeDelegate(const std::shared_ptr<SocketIORecieveProcess>& delegate,
                                  const std::shared_ptr<base::DispatchQueue>& queue) {
    auto delegates = multicastDelegate_;
    if (!delegates) return;
    onCoreQueue([delegates, delegate, queue] { delegates->removeDelegate(delegate.get(), queue.get()); }, true);
}

void SocketIOCore::removeDelegate(const std::shared_ptr<SocketIORecieveProcess>& delegate) {
    auto delegates = multicastDelegate_;
    if (!delegates) return;
    onCoreQueue([delegates, delegate] { delegates->removeDelegate(delegate.get()); }, true);
}
