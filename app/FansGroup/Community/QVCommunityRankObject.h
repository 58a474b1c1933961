#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

class QVComunityRankCircleObject;

// The viewer's two level circles of the room: consume (type 0) and active (type 1).
class QVCommunityRankObject : public base::Object {
    QV_CLASS(QVCommunityRankObject, base::Object)
public:
    std::shared_ptr<QVComunityRankCircleObject> consumeObject;
    std::shared_ptr<QVComunityRankCircleObject> activeObject;

    // A consume circle of type 0 and an active one of type 1.
    static std::shared_ptr<QVCommunityRankObject> makeWithCircles();
    // The circle of a type (0 consume, 1 active), null for another.
    std::shared_ptr<QVComunityRankCircleObject> circleOfType(std::uint64_t type) const;
};
