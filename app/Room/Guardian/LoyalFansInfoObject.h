#pragma once
// One guardian of the older guardian record: a room user with the time the
// guardianship ends.

#include <cstdint>
#include <memory>

#include "app/Room/Models/BaseRoomUserObject.h"

class LoyalFansInfoObject : public BaseRoomUserObject {
    QV_CLASS(LoyalFansInfoObject, BaseRoomUserObject)
public:
    std::int64_t endTime = 0; // "endTime"

    static std::shared_ptr<LoyalFansInfoObject> initWithDic(const base::ObjectPtr& dictionary);
};
