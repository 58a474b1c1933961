#include "app/NetWork/Socket/SocketIO/SocketIOPresenceRecieveProcess.h"

#include <array>

#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIOModelParsers.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/NetWork/Socket/SocketIO/SocketIORoomFilter.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/NetWork/Socket/SocketIO/SocketIOMainThreadPoster.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(SocketIOPresenceRecieveProcess)

namespace {

// Passed on unchanged as new messages.
constexpr std::array<std::string_view, 11> kForwardedTypes = {
    "flashinfo",           "userRoomPromoteManagerV2", "userRoomDegradeManagerV2", "userRoomKickoutAll",
    "userRoomKickoutV2",   "userRoomBanpeakV2",        "userRoomKickout",          "plu_assign_redpack",
    "assign_redpack",      "redpack_overdue",          "redpack_picked_up",
};

void postPresence(std::string_view name, base::ObjectPtr object = nullptr) {
    SocketIOMainThreadPoster::post(std::string(name), std::move(object));
}

base::ObjectPtr int64Object(std::int64_t value) { return base::Number::make(value); }

} // namespace

void SocketIOPresenceRecieveProcess::didRecieveMessage(const std::shared_ptr<base::Dictionary>& message,
                                                       const std::string& typeName) {
    if (!isIncludeType(typeName)) return;
    for (auto forwarded : kForwardedTypes)
        if (typeName == forwarded) return postNewMessageNotification(message, typeName);

    // Counts, hotness and drops naming another room than the one connected are not this room's.
    if (!socketMessageIsForRoom(message, {})) return;
    auto body = message->objectForKeyAs<base::Dictionary>("body");
    if (typeName == "usercount") {
        postPresence(kSocketIONewUserCountNotification, int64Object(longLongForKey(message, "usercount")));
    } else if (typeName == "room_popular_total") {
        if (body) postPresence(kSocketIOPOPULARNotification, int64Object(longLongForKey(body, "p")));
    } else if (typeName == "room_uv_total") {
        if (body) postPresence(kSocketIOUVNotification, int64Object(longLongForKey(body, "uv")));
    } else if (typeName == "result") {
        auto command = stringForKey(message, "command");
        if (command && command->utf8() == "enter")
            postPresence(kSocketIONewUserCountNotification, int64Object(longLongForKey(message, "uc")));
    } else if (typeName == "gift_reset") {
        postPresence(kSocketIOGiftResetNotification);
    } else if (typeName == "room_hot") {
        if (body) postPresence(kSocketIORoomHotNumNotification, int64Object(longLongForKey(body, "ht")));
    } else if (typeName == "psUpdate") {
        // The guardian list must name its room (checked above when it does).
        if (!stringForKey(message, "roomid")) return;
        postPresence(kSocketIOPatronListUpdateNotification,
                     SocketIOModelParsers::modelOf(typeName, body ? body->objectForKey("list") : nullptr));
    } else if (typeName == "BubbleUserList") {
        if (!body) return;
        std::vector<base::Dictionary::Entry> entries;
        entries.push_back({base::String::make("pageIndex"), int64Object(integerForKey(body, "o"))});
        if (auto data = body->objectForKey("data")) entries.push_back({base::String::make("data"), data});
        auto roomId = stringForKey(message, "r");
        if (roomId && SocketIOCenter::getInstance().isCurrentLiveHouse(roomId->utf8()))
            postPresence(kSocketIOAppUserListUpdateNotification, base::Dictionary::make(std::move(entries)));
    } else if (typeName == "praise_winning") {
        if (body) postPresence(kSocketIOPraiseWinningNotification, SocketIOModelParsers::modelOf(typeName, body));
    }
    // "forceWarning": dropped here; the room information view's warning has no settled payload.
}

void SocketIOPresenceRecieveProcess::postEnterRoomNotification() { postPresence(kSocketIOEnterRoomNotification); }

void SocketIOPresenceRecieveProcess::postLiveWarningNotification(const base::ObjectPtr& object, std::string_view roomId) {
    if (SocketIOCenter::getInstance().isCurrentLiveHouse(roomId)) postPresence(kSocketIOForceWarningNotification, object);
}
