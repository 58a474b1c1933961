#include "app/Room/Models/RoomUserRoleAndRightObject.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(RoomUserRoleAndRightObject, QV_PROPERTY(roles), QV_PROPERTY(rights))

std::shared_ptr<RoomUserRoleAndRightObject> RoomUserRoleAndRightObject::initWithDic(
    const base::ObjectPtr& dictionary) {
    ModelValueDictionary d(dictionary);
    auto object = std::make_shared<RoomUserRoleAndRightObject>();
    object->roles = static_cast<std::uint64_t>(longLongForKey(d, "roles", 0));
    object->rights = static_cast<std::uint64_t>(longLongForKey(d, "rights", 0));
    return object;
}
