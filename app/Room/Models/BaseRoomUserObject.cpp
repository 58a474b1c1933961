#include "app/Room/Models/BaseRoomUserObject.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(BaseRoomUserObject,
                  QV_PROPERTY(userId, base::attr::copy),
                  QV_PROPERTY(faceUrl, base::attr::copy),
                  QV_PROPERTY(nickName, base::attr::copy),
                  QV_PROPERTY(gender),
                  QV_PROPERTY(level))

std::shared_ptr<BaseRoomUserObject> BaseRoomUserObject::initWithDic(const base::ObjectPtr& dictionary) {
    auto user = std::make_shared<BaseRoomUserObject>();
    user->readBaseFields(dictionary);
    return user;
}

void BaseRoomUserObject::readBaseFields(const base::ObjectPtr& dictionary) {
    using namespace room_models;
    ModelValueDictionary d(dictionary);
    userId = idText(d, "userId");
    faceUrl = text(d, "faceUrl");
    nickName = text(d, "nickName");
    gender = intForKey(d, "gender", 0);
    // Presence decides, not the value: a null "userLevel" still wins (as 0).
    bool hasUserLevel = d.get() && d.get()->objectForKey("userLevel");
    level = intForKey(d, hasUserLevel ? "userLevel" : "level", 0);
}
