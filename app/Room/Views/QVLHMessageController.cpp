#include "app/Room/Views/QVLHMessageController.h"

#include <unordered_map>

#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Room/Views/QVLHChatViewLayout.h"
#include "app/Room/Views/QVLHMessageTypes.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

std::string controllerDescribe(const base::ObjectPtr& value) {
    if (auto text = std::dynamic_pointer_cast<base::String>(value)) return text->utf8();
    if (auto number = std::dynamic_pointer_cast<base::Number>(value)) return number->stringValue();
    return {};
}

} // namespace

std::shared_ptr<QVLHMessageController> QVLHMessageController::create() {
    auto controller = std::make_shared<QVLHMessageController>();
    std::weak_ptr<QVLHMessageController> weak = controller;
    auto& center = base::NotificationCenter::defaultCenter();
    controller->messageToken_ = center.addObserver(
        std::string(kSocketIONewMessageNotification), nullptr, [weak](const base::Notification& notification) {
            if (auto self = weak.lock()) self->onSocketRecvData(notification);
        });
    controller->enterToken_ = center.addObserver(
        std::string(kSocketIOEnterRoomNotification), nullptr, [weak](const base::Notification& notification) {
            if (auto self = weak.lock()) self->onSocketRecievedEnterRoom(notification);
        });
    return controller;
}

QVLHMessageController::QVLHMessageController() = default;
QVLHMessageController::~QVLHMessageController() = default;

std::uint64_t QVLHMessageController::messageTypeWithSocketIOMessageType(std::string_view type) {
    static const std::unordered_map<std::string_view, std::uint64_t> table{
        {"chatMessage", kQVLHMessageChat},
        {"sendBigGift", kQVLHMessageBigGift},
        {"enterMessage", kQVLHMessageEnter},
        {"attention", kQVLHMessageAttention},
        {"hornMessage", kQVLHMessageHorn},
        {"luckyGiftWinning", kQVLHMessageLuckyGift},
        {"levelMsg", kQVLHMessageLevel},
        {"flashinfo", kQVLHMessageFlashInfo},
        {"topNoticeMessage", kQVLHMessageTopNotice},
        {"sendGift", kQVLHMessageGift},
        {"sendStar", kQVLHMessageStar},
        {"usercount", kQVLHMessageUserCount},
        {"psNotice", kQVLHMessagePatronus},
        {"userRoomPromoteManagerV2", kQVLHMessagePromoteManager},
        {"userRoomDegradeManagerV2", kQVLHMessageDegradeManager},
        {"userRoomKickoutV2", kQVLHMessageKickoutV2},
        {"userRoomKickout", kQVLHMessageKickout},
        {"userRoomBanpeakV2", kQVLHMessageBanSpeak},
        {"user_grabed_redpack", kQVLHMessageGrabedRedpack},
        {"community_collective_task_state_update", kQVLHMessageCommunityTask},
        {"forceStop", kQVLHMessageForceStop},
    };
    auto found = table.find(type);
    return found == table.end() ? kQVLHMessageUnknown : found->second;
}

void QVLHMessageController::onSocketRecvData(const base::Notification& notification) {
    if (!notification.userInfo) return;
    auto data = std::dynamic_pointer_cast<base::Dictionary>(notification.userInfo->objectForKey("data"));
    auto typeName = std::dynamic_pointer_cast<base::String>(notification.userInfo->objectForKey("type"));
    const std::uint64_t type = messageTypeWithSocketIOMessageType(typeName ? typeName->view() : std::string_view());
    if (type == kQVLHMessageUnknown) return;
    std::shared_ptr<const base::Dictionary> body =
        data ? std::dynamic_pointer_cast<base::Dictionary>(data->objectForKey("body")) : nullptr;
    const base::ObjectPtr room = data ? data->objectForKey("roomid") : nullptr;

    using D = QVLHMessageControllerDelegate;
    if (QVLHChatViewLayout::canLayoutWithMessageType(type)) {
        if (roomid_.empty() || controllerDescribe(room) != roomid_) return;
        multicastDelegate_.send([body, type](D& d) { d.messageConrollerDidRecieveNewChatMessage(body, type); });
    } else {
        // Another room's kick-outs, levels or stars never act on this one; the
        // platform-wide announcements (and messages naming no room) still come.
        const bool platformWide =
            type == kQVLHMessageBigGift || type == kQVLHMessageHorn || type == kQVLHMessageLuckyGift;
        if (!platformWide && room && controllerDescribe(room) != roomid_) return;
    }

    switch (type) {
    case kQVLHMessageChat:
        multicastDelegate_.send([body, type](D& d) { d.messageConrollerDidRecieveNewDanmukuMessage(body, type); });
        break;
    case kQVLHMessageBigGift:
        multicastDelegate_.send([body, type](D& d) { d.messageConrollerDidRecieveSendBigGiftMessage(body, type); });
        break;
    case kQVLHMessageAttention:
        multicastDelegate_.send([body, type](D& d) { d.messageConrollerDidRecieveAttentionMessage(body, type); });
        break;
    case kQVLHMessageHorn:
        multicastDelegate_.send([body, type](D& d) { d.messageConrollerDidRecieveNewHornMessage(body, type); });
        break;
    case kQVLHMessageLevel:
        multicastDelegate_.send([body, type](D& d) { d.messageConrollerDidRecieveAnchorLevelMessage(body, type); });
        break;
    case kQVLHMessageFlashInfo:
        multicastDelegate_.send([body, type](D& d) { d.messageConrollerDidRecieveFlashInfoMessage(body, type); });
        break;
    case kQVLHMessageGift:
        multicastDelegate_.send([body, type](D& d) { d.messageConrollerDidRecieveSendGiftMessage(body, type); });
        break;
    case kQVLHMessageStar:
        multicastDelegate_.send([body, type](D& d) { d.messageConrollerDidRecieveSendStarMessage(body, type); });
        break;
    case kQVLHMessagePromoteManager:
    case kQVLHMessageDegradeManager:
        multicastDelegate_.send([body, type](D& d) { d.messageConrollerDidRecieveUserManagerMessage(body, type); });
        break;
    case kQVLHMessageKickoutV2:
    case kQVLHMessageKickout: {
        // Every kick-out callback finds the kicked user under "i"; the received body stays as it was.
        auto copy = body ? body->mutableCopy() : base::MutableDictionary::make();
        if (type == kQVLHMessageKickout)
            copy->setObjectForKey(data ? data->objectForKey("targetuserid") : nullptr, "i");
        std::shared_ptr<const base::Dictionary> kicked = copy;
        multicastDelegate_.send([kicked, type](D& d) { d.messageConrollerDidRecieveKickoutMessage(kicked, type); });
        break;
    }
    case kQVLHMessageGrabedRedpack:
        multicastDelegate_.send([body, type](D& d) { d.messageConrollerDidRecieveGrabedRedpackMessage(body, type); });
        break;
    default:
        break;
    }
}

void QVLHMessageController::onSocketRecievedEnterRoom(const base::Notification&) {
    multicastDelegate_.send([](QVLHMessageControllerDelegate& d) { d.messageConrollerDidRecieveEnterRoomMessage(); });
}

bool QVLHMessageController::sendMessage(const std::string& text, const std::optional<std::string>& anchorId,
                                        bool isHorn, Completion completion, Failed failed) {
    // Nothing empty or blank goes out: such a horn would still be paid for.
    if (ToolsHelper::isBlankLine(text)) {
        if (failed) failed(errorWithCode("", isHorn ? "弹幕不能为空" : "留言不能为空"));
        return false;
    }
    if (ToolsHelper::stringLen(text) > kMaxTextLength) {
        if (failed) failed(errorWithCode("", isHorn ? "金喇叭不能超过30个字" : "留言不能超过30个字"));
        return false;
    }
    auto reply = [completion = std::move(completion), failed = std::move(failed)](
                     const std::shared_ptr<QVSocketIOResponse>& response) {
        if (!response || response->status != 0) {
            const std::string message = response && response->message ? response->message->utf8() : std::string();
            if (failed) failed(errorWithCode("", message));
            return;
        }
        if (completion) completion(nullptr);
    };
    if (isHorn) {
        SocketIOCenter::getInstance().sendEventRequest("GoldHorn", base::Dictionary::make({{"m", base::String::make(text)}}),
                                                       std::move(reply));
        return true;
    }
    if (!anchorId) return false;
    auto params = base::Dictionary::make({{"m", base::String::make(text)},
                                          {"ai", base::String::make(*anchorId)},
                                          {"r", base::String::make(roomid_)}});
    SocketIOCenter::getInstance().sendEventRequest("Chat", params, std::move(reply));
    return true;
}
