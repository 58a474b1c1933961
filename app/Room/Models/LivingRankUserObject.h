#pragma once

#include <cstdint>
#include <memory>

#include "app/Room/Models/BaseRoomUserObject.h"

// One entry of a room's contribution ranking.
class LivingRankUserObject : public BaseRoomUserObject {
    QV_CLASS(LivingRankUserObject, BaseRoomUserObject)
public:
    std::int64_t coins = 0;   // "coins"
    bool isLastObj = false;   // set by the list showing it
    std::int64_t rankNum = 0; // set by the list showing it

    static std::shared_ptr<LivingRankUserObject> initWithDic(const base::ObjectPtr& dictionary);
};
