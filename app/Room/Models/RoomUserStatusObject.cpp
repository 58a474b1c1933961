#include "app/Room/Models/RoomUserStatusObject.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(RoomUserStatusObject,
                  QV_PROPERTY(isKickout),
                  QV_PROPERTY(isKickoutGlobal),
                  QV_PROPERTY(isBan),
                  QV_PROPERTY(isAdmin),
                  QV_PROPERTY(isLv2Admin))

std::shared_ptr<RoomUserStatusObject> RoomUserStatusObject::initWithDic(const base::ObjectPtr& dictionary) {
    auto d = base::as<base::Dictionary>(dictionary);
    if (!d) return nullptr;
    auto status = std::make_shared<RoomUserStatusObject>();
    status->isKickout = boolForKey(d, "kickout", false);
    status->isKickoutGlobal = boolForKey(d, "gkickout", false);
    status->isBan = boolForKey(d, "ban", false);
    status->isAdmin = boolForKey(d, "admin", false);
    status->isLv2Admin = boolForKey(d, "adminLv2", false);
    return status;
}
