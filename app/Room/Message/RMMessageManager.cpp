#include "app/Room/Message/RMMessageManager.h"

#include <map>
#include <string>

#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/RedPacket/RMPLURedPackModel.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "app/Tools/Category/ObjectQVAddForNotification.h"
#include "app/Tools/Category/QVModel.h"
#include "app/Room/Message/RoomSocketHandlers.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Notification.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

QV_REGISTER_CLASS(RMMessageManager)

namespace {

std::string textOf(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// Socket event type -> room message name; built once, read-only after.
const std::map<std::string, std::string_view, std::less<>>& messageNames() {
    static const std::map<std::string, std::string_view, std::less<>> names = {
        {"chatMessage", kRMMessageChat},
        {"hornMessage", kRMMessageHorn},
        {"sendGift", kRMMessageSendGift},
        {"sendGift2User", kRMMessageSendGift},
        {"sendBigGift", kRMMessageSendBigGift},
        {"sendStar", kRMMessageSendStar},
        {"user_praised", kRMMessageSendLike},
        {"attention", kRMMessageAttention},
        {"attention_user_update", kRMMessageAttentionUser},
        {"flashinfo", kRMMessageFlashInfo},
        {"levelMsg", kRMMessageLevel},
        {"room_share", kRMMessageRoomShare},
        {"enterMessage", kRMMessageUserEnter},
        {"psNotice", kRMMessagePatronus},
        {"userRoomPromoteManagerV2", kRMMessageRoomPromote},
        {"userRoomDegradeManagerV2", kRMMessageRoomDegrade},
        {"userRoomKickoutV2", kRMMessageRoomKickOut},
        {"userRoomKickoutAll", kRMMessageSiteKickOut},
        {"userRoomBanpeakV2", kRMMessageUserBan},
        {"community_collective_task_state_update", kRMMessageTeamTaskState},
        {"user_grabed_redpack", kRMMessageGrabedRedpack},
        {"plu_user_grabed_redpack", kRMMessagePLUGrabedRedpack},
        {"plu_redpack_picked_up", KRMMessagePLUPickedup},
        {"plu_assign_redpack", kRMMessageCommingPLURedpack},
        {"assign_redpack", kRMMessageCommingPeopleLiveRedpack},
        {"redpack_picked_up", kRMMessageRedpackPickedUp},
        {"redpack_overdue", kRMMessageRedpackOverDue},
        {"forceStop", kRMMessageForceStop},
    };
    return names;
}

// The room message name of a socket event type, as the text a message
// carries: one per name, shared by every message of it (immutable).
const std::shared_ptr<base::String>* messageNameText(std::string_view type) {
    static base::NoDestructor<std::map<std::string, std::shared_ptr<base::String>, std::less<>>> texts([] {
        std::map<std::string, std::shared_ptr<base::String>, std::less<>> made;
        for (const auto& [event, name] : messageNames()) made.emplace(event, base::String::make(name));
        return made;
    }());
    auto found = texts->find(type);
    return found == texts->end() ? nullptr : &found->second;
}

} // namespace

RMMessageManager& RMMessageManager::sharedManager() {
    static base::NoDestructor<std::shared_ptr<RMMessageManager>> manager(std::make_shared<RMMessageManager>());
    return **manager;
}

RMMessageManager::RMMessageManager() { installRoomSocketHandlers(); }

RMMessageManager::~RMMessageManager() { removeAllNotif(*this); }

void RMMessageManager::setRoom(const std::shared_ptr<RoomObject>& room) {
    auto& connection = SocketIOCenter::getInstance();
    if (!room) {
        connection.disConnect();
        if (subscribed_) didDisconnect();
        room_ = nullptr;
        return;
    }
    auto current = connection.currentLiveHouse();
    if (!connection.isConnected() || !current || textOf(current->roomID()) != textOf(room->roomID())) {
        connection.disConnect();
        connection.requestAndConnectChatServer(room);
    }
    if (!subscribed_) didConnect();
    sendMessage(RMMessage::messageWithName(kRMMessageRoomInfoChanged, room, room));
    room_ = room;
}

void RMMessageManager::sendMessage(const std::shared_ptr<RMMessage>& message) {
    if (!message || !message->name || message->name->utf8().empty()) return;
    postNotificationOnMainThreadWithName(std::string(kRMMessageName), message);
    postNotificationOnMainThreadWithName(message->name->utf8(), message);
}

void RMMessageManager::post(std::string_view name, const base::ObjectPtr& object) {
    sendMessage(RMMessage::messageWithName(name, room_, object));
}

void RMMessageManager::didConnect() {
    subscribed_ = true;
    auto weak = std::weak_ptr<RMMessageManager>(std::static_pointer_cast<RMMessageManager>(self()));
    auto on = [this, weak](std::string_view name, std::function<void(RMMessageManager&, const base::Notification&)> act) {
        addNotifName(*this, name, [weak, act = std::move(act)](const base::Notification& notification) {
            if (auto strong = weak.lock()) act(*strong, notification);
        });
    };
    on(kSocketIONewMessageNotification, [](RMMessageManager& bus, const base::Notification& n) { bus.onNewMessage(n); });
    on(kSocketIONewCommunityMessageNotification,
       [](RMMessageManager& bus, const base::Notification& n) { bus.onNewCommunityMessage(n); });
    const std::pair<std::string_view, std::string_view> forwarded[] = {
        {kSocketIONewUserCountNotification, kRMMessageUserCountChanged},
        {kSocketIOUVNotification, kRMMessageUVChanged},
        {kSocketIORoomHotNumNotification, kRMMessageRoomHotChanged},
        {kSocketIOPOPULARNotification, kRMMessageRoomPopularChanged},
        {kSocketIOPatronListUpdateNotification, kRMMessagePatronusListChanged},
        {kSocketIOAppUserListUpdateNotification, kRMMessageRoomUserListUpdate},
        {kSocketIOForceStopNotification, kRMMessageForceStop},
        {kSocketIOForceWarningNotification, kRMMessageForceWarning},
        {kSocketIOPraiseWinningNotification, kRMMessageGiftDrop},
    };
    for (const auto& [notification, name] : forwarded)
        on(notification, [message = name](RMMessageManager& bus, const base::Notification& n) {
            bus.post(message, n.object);
        });
    on(kSocketIOEnterRoomNotification,
       [](RMMessageManager& bus, const base::Notification&) { bus.post(kRMMessageIMEnterRoom, nullptr); });
    on(kSocketIOGiftResetNotification,
       [](RMMessageManager& bus, const base::Notification&) { bus.post(kRMMessageGiftReset, nullptr); });
}

void RMMessageManager::didDisconnect() {
    subscribed_ = false;
    removeAllNotif(*this);
}

bool RMMessageManager::isForThisRoom(const std::shared_ptr<base::Dictionary>& data) const {
    // Read as stringForKey reads it, without making the text for each event.
    auto value = data ? data->objectForKey("roomid") : nullptr;
    if (base::isAbsent(value)) return true;
    std::string spelled;  // a number's or an address's text
    std::string_view roomId;
    if (auto text = base::as<base::String>(value)) {
        roomId = text->view();
    } else if (auto count = base::as<base::Number>(value)) {
        spelled = count->stringValue();
        roomId = spelled;
    } else if (auto url = base::as<base::URL>(value)) {
        spelled = url->absoluteString();
        roomId = spelled;
    } else {
        return true;
    }
    const auto& info = room_ ? room_->roomInfoObject : nullptr;
    const auto& ours = info ? info->roomID : nullptr;
    return info && (ours ? ours->view() : std::string_view()) == roomId;
}

void RMMessageManager::onNewMessage(const base::Notification& notification) {
    auto info = notification.userInfo;
    auto data = info ? std::dynamic_pointer_cast<base::Dictionary>(info->objectForKey("data")) : nullptr;
    if (!data) return;
    auto typeText = stringForKey(info, "type");
    std::string_view type = typeText ? typeText->view() : std::string_view();
    if (type.empty() || !isForThisRoom(data)) return;
    const auto* name = messageNameText(type);
    if (!name) return;  // a type features read from the processors directly
    auto body = data->objectForKey("body");
    std::shared_ptr<RMMessageBaseObject> payload;
    if (type == "plu_assign_redpack") {
        payload = std::make_shared<RMMessageBaseObject>();
        payload->redEnvelope = modelWithDictionary<RMPLURedPackModel>(body);
    } else if (body) {
        payload = modelWithDictionary<RMMessageBaseObject>(body);
    }
    auto message = RMMessage::messageWithName(*name, room_, payload);
    if (!message) return;
    message->data = data;
    sendMessage(message);
}

void RMMessageManager::onNewCommunityMessage(const base::Notification& notification) {
    auto info = notification.userInfo;
    auto data = info ? std::dynamic_pointer_cast<base::Dictionary>(info->objectForKey("data")) : nullptr;
    auto type = info ? std::dynamic_pointer_cast<base::String>(info->objectForKey("type")) : nullptr;
    auto body = data ? data->objectForKeyAs<base::Dictionary>("body") : nullptr;
    if (!data || !type || !body || !isForThisRoom(data)) return;
    // Red packets also come through the ordinary messages; other community
    // types are read by the community panel from the processor directly.
    if (type->utf8() == "community_notice_update") post(kRMMessageIMEnterRoom, stringForKey(body, "nt"));
}
