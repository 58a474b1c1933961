#include "app/Room/Models/RoomUserObject.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(RoomUserObject,
                  QV_PROPERTY(userId, base::attr::copy),
                  QV_PROPERTY(userName, base::attr::copy),
                  QV_PROPERTY(headUrl, base::attr::copy),
                  QV_PROPERTY(nobleLevel),
                  QV_PROPERTY(anchorLevel),
                  QV_PROPERTY(goldLevel),
                  QV_PROPERTY(activeLevel),
                  QV_PROPERTY(isAnchor),
                  QV_PROPERTY(money),
                  QV_PROPERTY(isBanSpeak),
                  QV_PROPERTY(isKickOut),
                  QV_PROPERTY(isKickOutGlobal),
                  QV_PROPERTY(isAttention),
                  QV_PROPERTY(isPended),
                  QV_PROPERTY(roles),
                  QV_PROPERTY(rights),
                  QV_CLASS_METHOD(userRolesWithNumber),
                  QV_CLASS_METHOD(userRolesWithNumberV2),
                  QV_CLASS_METHOD(userRightWithNumber),
                  QV_METHOD(isNormalUser),
                  QV_METHOD(isSuperAdmin),
                  QV_METHOD(isRoomAdmin),
                  QV_METHOD(isPodcast))

std::shared_ptr<RoomUserObject> RoomUserObject::initWithDic(const base::ObjectPtr& dictionary) {
    using namespace room_models;
    ModelValueDictionary d(dictionary);
    auto user = std::make_shared<RoomUserObject>();
    user->userId = idText(d, "id");
    user->userName = text(d, "nickName");
    user->headUrl = text(d, "faceUrl");
    user->nobleLevel = intForKey(d, "guizuLevel", 0);
    user->anchorLevel = intForKey(d, "anchorLevel", 0);
    user->goldLevel = intForKey(d, "goldLevel", 0);
    user->activeLevel = intForKey(d, "activeLevel", 0);
    user->isAnchor = flag(d, "isAnchor");
    user->money = longLongForKey(d, "coins", 0);
    user->isBanSpeak = flag(d, "banSpeak");
    user->isKickOut = flag(d, "kickOut");
    user->isAttention = flag(d, "attention");
    user->isPended = flag(d, "pended");
    user->roles = static_cast<std::uint64_t>(longLongForKey(d, "roles", 0));
    user->rights = static_cast<std::uint64_t>(longLongForKey(d, "rights", 0));
    return user;
}

std::shared_ptr<RoomUserObject> RoomUserObject::userWithID(std::string_view userId) {
    auto user = std::make_shared<RoomUserObject>();
    user->userId = base::String::make(userId);
    return user;
}

std::uint64_t RoomUserObject::userRolesWithNumber(std::uint64_t number) {
    switch (number) {
    case 1: return kRolePodcast;
    case 2: return kRoleSuperAdmin;
    default: return kRoleNormal;
    }
}

std::uint64_t RoomUserObject::userRolesWithNumberV2(std::uint64_t number) {
    switch (number) {
    case 1: return kRoleSuperAdmin;
    case 2: return kRolePodcast;
    case 3: return kRoleRoomAdmin;
    default: return kRoleNormal;
    }
}

std::uint64_t RoomUserObject::userRightWithNumber(std::uint64_t number) { return number; }
