#include "app/Room/Models/RoomObject.h"

#include "app/Room/Models/ModelReading.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Room/Models/StreamInfoObject.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(RoomObject,
                  QV_PROPERTY(roomInfoObject),
                  QV_PROPERTY(anchorObject),
                  QV_PROPERTY(userObject),
                  QV_PROPERTY(streamObject),
                  QV_PROPERTY(isRoomBanSpeak),
                  QV_PROPERTY(isRoomKickedOut),
                  QV_PROPERTY(roomKickOutMsg, base::attr::copy),
                  QV_PROPERTY(screenId, base::attr::copy),
                  QV_PROPERTY(onlineNum),
                  QV_PROPERTY(giftNum),
                  QV_PROPERTY(hotValue),
                  QV_PROPERTY(customGiftNumber))

std::shared_ptr<RoomObject> RoomObject::initWithDic(const base::ObjectPtr& dictionary) {
    if (!base::as<base::Dictionary>(dictionary)) return nullptr;
    auto room = std::make_shared<RoomObject>();
    room->updateWithDic(dictionary);
    return room;
}

void RoomObject::updateWithDic(const base::ObjectPtr& dictionary) {
    using namespace room_models;
    auto d = base::as<base::Dictionary>(dictionary);
    if (!d) return;
    userObject = RoomUserObject::initWithDic(d->objectForKey("user"));
    roomInfoObject = RoomInfoObject::initWithDic(d->objectForKey("room"));
    anchorObject = RoomAnchorObject::initWithDic(d->objectForKey("anchor"));
    streamObject = StreamInfoObject::initWithDic(d->objectForKey("stream"));
    if (auto screen = d->objectForKeyAs<base::Dictionary>("screen")) {
        screenId = text(screen, "id");
        onlineNum = longLongForKey(screen, "onlineNum", 0);
        giftNum = intForKey(screen, "giftNum", 0);
        hotValue = longLongForKey(screen, "hot", 0);
    }
    if (auto roomUser = d->objectForKeyAs<base::Dictionary>("roomUser")) {
        isRoomBanSpeak = flag(roomUser, "roomBanSpeak");
        isRoomKickedOut = flag(roomUser, "roomKickOut");
        roomKickOutMsg = text(roomUser, "roomKickOutMsg");
    }
    if (auto gift = d->objectForKeyAs<base::Dictionary>("gift")) customGiftNumber = longForKey(gift, "num", 0);
}

void RoomObject::updateWithAnotherRoomObject(const std::shared_ptr<RoomObject>& other) {
    if (!other) return;
    roomInfoObject = other->roomInfoObject;
    anchorObject = other->anchorObject;
    userObject = other->userObject;
    screenId = other->screenId;
    onlineNum = other->onlineNum;
    giftNum = other->giftNum;
    hotValue = other->hotValue;
    isRoomBanSpeak = other->isRoomBanSpeak;
    isRoomKickedOut = other->isRoomKickedOut;
    roomKickOutMsg = other->roomKickOutMsg;
    customGiftNumber = other->customGiftNumber;
}

std::shared_ptr<base::String> RoomObject::roomID() const { return roomInfoObject ? roomInfoObject->roomID : nullptr; }
std::shared_ptr<base::String> RoomObject::token() const { return roomInfoObject ? roomInfoObject->roomToken : nullptr; }
std::shared_ptr<base::String> RoomObject::userID() const { return userObject ? userObject->userId : nullptr; }
std::shared_ptr<base::String> RoomObject::anchorUserID() const {
    return anchorObject ? anchorObject->anchorID : nullptr;
}
std::shared_ptr<base::String> RoomObject::roomImAddress() const {
    return roomInfoObject ? roomInfoObject->imAddress : nullptr;
}
void RoomObject::setRoomImAddress(const std::shared_ptr<base::String>& address) {
    if (roomInfoObject) roomInfoObject->imAddress = address ? base::as<base::String>(address->copy()) : nullptr;
}
std::shared_ptr<base::String> RoomObject::roomNotice() const {
    return roomInfoObject ? roomInfoObject->notice : nullptr;
}
std::shared_ptr<base::String> RoomObject::roomTheme() const { return roomInfoObject ? roomInfoObject->theme : nullptr; }
bool RoomObject::isCanSpeak() const { return userObject && !userObject->isBanSpeak && !isRoomBanSpeak; }
std::shared_ptr<base::String> RoomObject::showID() const { return roomInfoObject ? roomInfoObject->showID : nullptr; }
std::int64_t RoomObject::type() const {
    return roomInfoObject ? static_cast<std::int64_t>(roomInfoObject->type) : 0;
}
std::int64_t RoomObject::lhType() const { return roomInfoObject ? roomInfoObject->lhType : 0; }
std::int64_t RoomObject::coins() const { return userObject ? userObject->money : 0; }
bool RoomObject::isAttention() const { return userObject && userObject->isAttention; }
std::shared_ptr<base::String> RoomObject::nextShowTime() const {
    return anchorObject ? anchorObject->nextShowTime : nullptr;
}
std::shared_ptr<base::String> RoomObject::gate() const { return roomInfoObject ? roomInfoObject->gate : nullptr; }
bool RoomObject::isPended() const { return userObject && userObject->isPended; }
void RoomObject::setPended(bool pended) {
    if (userObject) userObject->isPended = pended;
}
std::int64_t RoomObject::pendPrice() const { return roomInfoObject ? roomInfoObject->pendPrice : 0; }
bool RoomObject::sendGift() const { return roomInfoObject && roomInfoObject->sendGift; }
