#include "app/Room/RedPacket/RMRedPackManager.h"

#include <algorithm>
#include <cmath>

#include "app/LoginGuide/UMShareManager.h"
#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/RedPacket/RMGrabResponseModel.h"
#include "app/Room/RedPacket/RMPLUAvailableRedPackModel.h"
#include "app/Room/RedPacket/RMPLURedPackModel.h"
#include "app/Room/RedPacket/RMPLURedPackRequest.h"
#include "app/Room/RedPacket/RMPeopleLiveRedPackRequest.h"
#include "app/Room/RedPacket/RMPondDataModel.h"
#include "app/Room/RedPacket/RMShowRedPackRequest.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ObjectQVAddForNotification.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Notification.h"
#include "platform/base/String.h"

namespace {

constexpr std::int64_t kShowRoomType = 0;
constexpr std::int64_t kPhoneRoomType = 8;

std::string redPackText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// A packet the room no longer needs to show.
bool redPackFinished(const base::ObjectPtr& redPack) {
    if (auto pond = std::dynamic_pointer_cast<RMPondDataModel>(redPack))
        return pond->isOverDue || pond->isGrabed || pond->isPickedup;
    if (auto packet = std::dynamic_pointer_cast<RMPLURedPackModel>(redPack))
        return packet->isOverDue || packet->isGrab || packet->isPickedup;
    return true;
}

double redPackSendTime(const base::ObjectPtr& redPack) {
    if (auto pond = std::dynamic_pointer_cast<RMPondDataModel>(redPack)) return std::trunc(pond->currentSendTime);
    if (auto packet = std::dynamic_pointer_cast<RMPLURedPackModel>(redPack)) return std::trunc(packet->sendTime);
    return 0;
}

} // namespace

std::shared_ptr<RMRedPackManager> RMRedPackManager::create() {
    auto manager = std::make_shared<RMRedPackManager>();
    manager->addMessages();
    return manager;
}

std::shared_ptr<RMPeopleLiveRedPackManager> RMPeopleLiveRedPackManager::create() {
    auto manager = std::make_shared<RMPeopleLiveRedPackManager>();
    manager->addMessages();
    return manager;
}

RMRedPackManager::RMRedPackManager() = default;

RMRedPackManager::~RMRedPackManager() {
    removeAllNotif(*this);
    removeAllMessages(*this);
}

std::weak_ptr<RMRedPackManager> RMRedPackManager::weakSelf() {
    return std::static_pointer_cast<RMRedPackManager>(self());
}

void RMRedPackManager::addMessages() {
    auto weak = weakSelf();
    addMessageName(*this, kRMMessageCommingPeopleLiveRedpack, [weak](const std::shared_ptr<RMMessage>& message) {
        if (auto strong = weak.lock()) strong->onComingPond(message);
    });
    addNotifName(*this, kSocketIONewCommunityMessageNotification, [weak](const base::Notification& notification) {
        if (auto strong = weak.lock()) strong->receivSocketIOMessage(notification);
    });
}

std::string RMRedPackManager::redPackIdentifier(const base::ObjectPtr& redPack) {
    if (auto pond = std::dynamic_pointer_cast<RMPondDataModel>(redPack)) return redPackText(pond->rid);
    if (auto packet = std::dynamic_pointer_cast<RMPLURedPackModel>(redPack)) return redPackText(packet->rid);
    if (auto result = std::dynamic_pointer_cast<RMGrabResponseModel>(redPack)) return redPackText(result->rid);
    return {};
}

bool RMRedPackManager::accessForSend() {
    if (isRecord_) {
        accessForSend_ = pondData_ && pondData_->pondCoins > 0;
    } else {
        auto profile = QVProfile::currentProfile();
        accessForSend_ = profile && profile->idealMoney != 0;
    }
    return accessForSend_;
}

// ---- room messages

void RMRedPackManager::onComingPond(const std::shared_ptr<RMMessage>& message) {
    if (!message || !message->data) return;
    auto pond = modelWithDictionary<RMPondDataModel>(message->data->objectForKey("body"));
    if (!pond) return;
    // The message's other subscribers see the model too.
    if (auto object = std::dynamic_pointer_cast<RMMessageBaseObject>(message->object)) object->pondData = pond;
    pond->pondCoins = pondData_ ? pondData_->pondCoins : 0;
    pondData_ = pond;
    requestForPondWithSuccess(nullptr, nullptr);
    auto delegate = delegate_.lock();
    if (delegate && delegate->checkCurrentRedpackStatus() == false) delegate->requestForFinishCurrentRedPack();
    if (!envelopeQueue_.empty()) envelopeQueue_.erase(envelopeQueue_.begin());
    envelopeQueue_.push_back(pond);
    popFirstRedPackWithForceHandle(true);
}

void RMRedPackManager::receivSocketIOMessage(const base::Notification& notification) {
    auto info = notification.userInfo;
    auto data = info ? std::dynamic_pointer_cast<base::Dictionary>(info->objectForKey("data")) : nullptr;
    if (!data || !data->objectForKey("body")) return;
    auto type = stringForKey(ModelValueDictionary(info), "type");
    if (!type || type->utf8() != "pond_remain_change") return;
    // Another room's balance is not ours to show.
    auto roomId = stringForKey(ModelValueDictionary(data), "roomid");
    if (!roomId || !checkRoomWithRoomId(roomId->utf8())) return;
    const std::int64_t coins = longLongForKey(ModelValueDictionary(data->objectForKey("body")), "rc", 0);
    auto weak = weakSelf();
    base::DispatchQueue::main().async([weak, coins] {
        auto strong = weak.lock();
        auto delegate = strong ? strong->delegate_.lock() : nullptr;
        if (delegate) delegate->pondDataUpdateWithCoins(coins);
    });
}

// ---- refresh and queue

void RMRedPackManager::startRequest() {
    auto share = UMShareManager::shareManager();
    if (share->fromShare()) {
        // Back from sharing for a grab: the queue stays as it was.
        share->setFromShare(false);
        return;
    }
    pluRedPackList_.clear();
    envelopeQueue_.clear();
    auto weak = weakSelf();
    auto next = [weak] {
        if (auto strong = weak.lock()) strong->handleRedPackQueueWhenRequestFinished();
    };
    requestForPondWithSuccess(next, [next](const base::Error&) { next(); });
}

void RMRedPackManager::handleRedPackQueueWhenRequestFinished() {
    if (pondData_) envelopeQueue_.push_back(pondData_);
    for (const auto& packet : pluRedPackList_) {
        packet->caculateTime();
        if (packet->isOverDue || packet->isGrab || packet->isPickedup) continue;
        envelopeQueue_.push_back(packet);
        auto object = std::make_shared<RMMessageBaseObject>();
        object->redEnvelope = packet;
        auto message = RMMessage::messageWithName(kRMMessageCommingPLURedpack, room_, object);
        if (auto delegate = delegate_.lock(); delegate && message) delegate->redPackManagerDidAddingOneMessage(*this, message);
    }
    std::stable_sort(envelopeQueue_.begin(), envelopeQueue_.end(), [](const base::ObjectPtr& a, const base::ObjectPtr& b) {
        return redPackSendTime(a) < redPackSendTime(b);
    });
    popFirstRedPackWithForceHandle(false);
}

void RMRedPackManager::popFirstRedPackWithForceHandle(bool force) {
    if (force && isHandling_) {
        if (auto delegate = delegate_.lock()) delegate->requestForFinishCurrentRedPack();
        isHandling_ = false;
        handled_ = nullptr;
    }
    if (isHandling_) return;
    // Finished heads go one after another (a loop rather than the recursion).
    while (!envelopeQueue_.empty()) {
        auto head = envelopeQueue_.front();
        if (!force && redPackFinished(head)) {
            envelopeQueue_.erase(envelopeQueue_.begin());
            continue;
        }
        handOver(head, force);
        return;
    }
    isHandling_ = false;
    handled_ = nullptr;
}

void RMRedPackManager::handOver(const base::ObjectPtr& head, bool force) {
    captureGrabResponse_ = nullptr;
    isHandling_ = true;
    handled_ = head;
    const std::uint64_t generation = ++handOverGeneration_;
    if (auto pond = std::dynamic_pointer_cast<RMPondDataModel>(head)) {
        pond->caculateTime();
        if (force || !pond->isOverDue) {
            if (auto delegate = delegate_.lock()) delegate->redPackManagerDidCommingPondModel(*this, pond, force);
            return;
        }
        dropHandled(head);
        return;
    }
    auto packet = std::dynamic_pointer_cast<RMPLURedPackModel>(head);
    if (!packet) {
        dropHandled(head);
        return;
    }
    auto weak = weakSelf();
    // Only the reply to this hand-over counts; a failure, a time-out or
    // another room's reply ends it and lets the next packet come.
    auto failed = [weak, generation, head](const base::Error&) {
        auto strong = weak.lock();
        if (strong && strong->handOverGeneration_ == generation && strong->handled_ == head) strong->dropHandled(head);
    };
    RMPLURedPackRequest::requestForRedPackInfoWithRid(
        redPackText(packet->rid),
        [weak, generation, packet, force, failed](const std::string& roomId, const std::shared_ptr<RMPLURedPackModel>& info) {
            auto strong = weak.lock();
            if (!strong || strong->handOverGeneration_ != generation || strong->handled_ != packet) return;
            if (!info || !strong->checkRoomWithRoomId(roomId)) {
                failed(base::Error());
                return;
            }
            packet->systemTime = info->systemTime;
            packet->serverLead = info->serverLead;
            packet->caculateTime();
            if (force || !packet->isOverDue) {
                if (auto delegate = strong->delegate_.lock())
                    delegate->redPackManagerDidCommingPLURedPack(*strong, packet, force);
                return;
            }
            strong->dropHandled(packet);
        },
        failed);
}

// The handled packet leaves the queue unshown, and the next one comes.
void RMRedPackManager::dropHandled(const base::ObjectPtr& head) {
    auto found = std::find(envelopeQueue_.begin(), envelopeQueue_.end(), head);
    if (found != envelopeQueue_.end()) envelopeQueue_.erase(found);
    isHandling_ = false;
    handled_ = nullptr;
    popFirstRedPackWithForceHandle(false);
}

void RMRedPackManager::insertRedPackWithObject(const base::ObjectPtr& redPack) {
    if (!redPack) return;
    envelopeQueue_.erase(std::remove(envelopeQueue_.begin(), envelopeQueue_.end(), redPack), envelopeQueue_.end());
    envelopeQueue_.insert(envelopeQueue_.begin(), redPack);
    popFirstRedPackWithForceHandle(true);
}

void RMRedPackManager::addRedPackWithObject(const base::ObjectPtr& redPack) {
    if (!redPack) return;
    envelopeQueue_.push_back(redPack);
    popFirstRedPackWithForceHandle(false);
}

void RMRedPackManager::finishHandleRedPackWithObject(const base::ObjectPtr& redPack) {
    if (redPack) {
        // Only the packet being handled finishes; a late report of one taken
        // away before changes nothing.
        const std::string rid = redPackIdentifier(redPack);
        if (!handled_ || rid.empty() || rid != redPackIdentifier(handled_)) return;
        auto found = std::find(envelopeQueue_.begin(), envelopeQueue_.end(), handled_);
        if (found == envelopeQueue_.end()) {
            found = std::find_if(envelopeQueue_.begin(), envelopeQueue_.end(),
                                 [&rid](const base::ObjectPtr& queued) { return redPackIdentifier(queued) == rid; });
        }
        if (found != envelopeQueue_.end()) envelopeQueue_.erase(found);
    }
    isHandling_ = false;
    handled_ = nullptr;
    popFirstRedPackWithForceHandle(false);
}

// ---- pond

void RMRedPackManager::requestForPondWithSuccess(std::function<void()> success, Failure failure) {
    const std::int64_t type = room_ ? room_->type() : -1;
    auto weak = weakSelf();
    auto failed = [weak, failure](const base::Error& error) {
        if (weak.lock() && failure) failure(error);
    };
    if (type == kShowRoomType && room_) {
        RMShowRedPackRequest::requestForPondDataWithSuccess(
            [weak, success](const std::string& roomId, const std::shared_ptr<RMPondDataModel>& pond,
                            const std::shared_ptr<base::Dictionary>&) {
                auto strong = weak.lock();
                if (!strong || !strong->checkRoomWithRoomId(roomId)) return;
                strong->pondData_ = pond;
                if (success) success();
            },
            failed);
    } else if (type == kPhoneRoomType) {
        RMPeopleLiveRedPackRequest::requestForPondDataWithSuccess(
            [weak, success](const std::string& roomId, const std::shared_ptr<RMPondDataModel>& pond) {
                auto strong = weak.lock();
                if (!strong || !strong->checkRoomWithRoomId(roomId)) return;
                // "0" means the pond's current packet did not change.
                if (pond && redPackText(pond->rid) == "0" && strong->pondData_) pond->rid = strong->pondData_->rid;
                strong->pondData_ = pond;
                if (success) success();
            },
            failed);
    }
}

std::int64_t RMRedPackManager::pondDataValueOfCurrentRoom() const { return pondData_ ? pondData_->pondCoins : 0; }

bool RMRedPackManager::checkRoomWithRoomId(const std::string& roomId) const {
    return room_ && room_->roomID() && room_->roomID()->utf8() == roomId;
}

// ---- grabs and lists

void RMRedPackManager::grabShowRedPackWithIdentifier(const std::string& rid, GrabSuccess success, Failure failure) {
    auto weak = weakSelf();
    RMShowRedPackRequest::requestForGrabRedPackWithRid(
        rid,
        [weak, success](const std::string&, const std::shared_ptr<RMGrabResponseModel>& result) {
            if (weak.lock() && success) success(result);
        },
        [weak, failure](const base::Error& error) {
            if (weak.lock() && failure) failure(error);
        });
}

template <class Request>
void RMRedPackManager::grabCapturing(Request request, const std::string& rid, GrabSuccess success, Failure failure) {
    captureGrabResponse_ = nullptr;
    auto weak = weakSelf();
    request(
        rid,
        [weak, success](const std::string&, const std::shared_ptr<RMGrabResponseModel>& result) {
            auto strong = weak.lock();
            if (!strong) return;
            strong->captureGrabResponse_ = result;
            if (success) success(result);
        },
        [weak, failure](const base::Error& error) {
            if (weak.lock() && failure) failure(error);
        });
}

void RMRedPackManager::grabPeopleLiveRedPackWithIdentifier(const std::string& rid, GrabSuccess success, Failure failure) {
    grabCapturing(&RMPeopleLiveRedPackRequest::requestForGrabRedPackWithRid, rid, std::move(success), std::move(failure));
}

void RMRedPackManager::grabPLURedPackWithIdentifier(const std::string& rid, GrabSuccess success, Failure failure) {
    grabCapturing(&RMPLURedPackRequest::requestForGrabRedPackWithRid, rid, std::move(success), std::move(failure));
}

namespace {

// A list's success is stored as the captured result; a failure after a grab
// result was captured still shows that result.
template <class Request>
void redPackListRequest(const std::shared_ptr<RMRedPackManager>& manager, Request request, const std::string& rid,
                        RMRedPackManager::GrabSuccess success, RMRedPackManager::Failure failure,
                        std::function<void(RMRedPackManager&, std::shared_ptr<RMGrabResponseModel>)> store) {
    std::weak_ptr<RMRedPackManager> weak = manager;
    request(
        rid,
        [weak, success, store](const std::string&, const std::shared_ptr<RMGrabResponseModel>& result) {
            auto strong = weak.lock();
            if (!strong) return;
            store(*strong, result);
            if (success) success(result);
        },
        [manager, success, failure](const base::Error& error) {
            if (auto captured = manager->captureGrabResponse()) {
                if (success) success(captured);
            } else if (failure) {
                failure(error);
            }
        });
}

} // namespace

void RMRedPackManager::requestForShowGrabedRedpackUserListWithIdentifier(const std::string& rid, GrabSuccess success,
                                                                         Failure failure) {
    redPackListRequest(std::static_pointer_cast<RMRedPackManager>(self()),
                       &RMShowRedPackRequest::requestForGrabedRedpackUserListWithRid, rid, std::move(success),
                       std::move(failure),
                       [](RMRedPackManager& m, std::shared_ptr<RMGrabResponseModel> r) { m.captureGrabResponse_ = std::move(r); });
}

void RMRedPackManager::requestForPeopleLiveGrabedRedpackUserListWithIdentifier(const std::string& rid,
                                                                               GrabSuccess success, Failure failure) {
    redPackListRequest(std::static_pointer_cast<RMRedPackManager>(self()),
                       &RMPeopleLiveRedPackRequest::requestForGrabedRedPackUserListWithRid, rid, std::move(success),
                       std::move(failure),
                       [](RMRedPackManager& m, std::shared_ptr<RMGrabResponseModel> r) { m.captureGrabResponse_ = std::move(r); });
}

void RMRedPackManager::requestForPLUGrabedRedpackUserListWithIdentifier(const std::string& rid, GrabSuccess success,
                                                                        Failure failure) {
    redPackListRequest(std::static_pointer_cast<RMRedPackManager>(self()),
                       &RMPLURedPackRequest::requestForGrabedRedPackUserListWithRid, rid, std::move(success),
                       std::move(failure),
                       [](RMRedPackManager& m, std::shared_ptr<RMGrabResponseModel> r) { m.captureGrabResponse_ = std::move(r); });
}

// ---- gift-item packets

void RMRedPackManager::requestForPLURedPackInfoWithIdentifier(const std::string& rid, PLUInfoSuccess success,
                                                              Failure failure) {
    auto weak = weakSelf();
    RMPLURedPackRequest::requestForRedPackInfoWithRid(
        rid,
        [weak, success](const std::string& roomId, const std::shared_ptr<RMPLURedPackModel>& packet) {
            auto strong = weak.lock();
            if (strong && strong->checkRoomWithRoomId(roomId) && success) success(packet);
        },
        [weak, failure](const base::Error& error) {
            if (weak.lock() && failure) failure(error);
        });
}

void RMRedPackManager::requestForPLURedpackDataWithSuccess(std::function<void()> success, Failure failure) {
    if (!room_ || room_->type() != kPhoneRoomType) {
        // Only phone broadcasts list their gift-item packets.
        if (failure) failure(base::Error());
        return;
    }
    auto weak = weakSelf();
    RMPLURedPackRequest::requestForAvailableRedPacksWithSuccess(
        [weak, success](const std::string&, const std::shared_ptr<RMPLUAvailableRedPackModel>& available) {
            auto strong = weak.lock();
            if (!strong) return;
            if (available && available->redPackList) {
                for (const auto& entry : *available->redPackList) {
                    if (auto packet = std::dynamic_pointer_cast<RMPLURedPackModel>(entry)) strong->pluRedPackList_.push_back(packet);
                }
            }
            if (success) success();
        },
        [weak, failure](const base::Error& error) {
            if (weak.lock() && failure) failure(error);
        });
}

void RMRedPackManager::sendPeopleLiveRedPackWithCoins(std::int64_t coins, std::uint64_t part, std::int64_t type,
                                                      const std::string& slogan, SendSuccess success, Failure failure) {
    RMPeopleLiveRedPackRequest::requestForSendRedPackWithCoins(coins, part, type, slogan, std::move(success),
                                                               std::move(failure));
}

void RMRedPackManager::sendPLURedPackWithIdentifier(const std::string& rid, const std::string& slogan,
                                                    SendSuccess success, Failure failure) {
    RMPLURedPackRequest::requestForSendRedPackWithRid(rid, slogan, std::move(success), std::move(failure));
}
