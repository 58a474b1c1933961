#include "app/FansGroup/Community/QVCommunityRankObject.h"

#include "app/FansGroup/QVComunityRankCircleObject.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(QVCommunityRankObject, QV_PROPERTY(consumeObject), QV_PROPERTY(activeObject))

std::shared_ptr<QVCommunityRankObject> QVCommunityRankObject::makeWithCircles() {
    auto rank = std::make_shared<QVCommunityRankObject>();
    rank->consumeObject = std::make_shared<QVComunityRankCircleObject>();
    rank->consumeObject->type = 0;
    rank->activeObject = std::make_shared<QVComunityRankCircleObject>();
    rank->activeObject->type = 1;
    return rank;
}

std::shared_ptr<QVComunityRankCircleObject> QVCommunityRankObject::circleOfType(std::uint64_t type) const {
    if (type == 0) return consumeObject;
    if (type == 1) return activeObject;
    return nullptr;
}
