#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

// The viewer's role code and right bits in a room (codes of RoomUserObject).
class RoomUserRoleAndRightObject : public base::Object {
    QV_CLASS(RoomUserRoleAndRightObject, base::Object)
public:
    std::uint64_t roles = 0;  // "roles"
    std::uint64_t rights = 0; // "rights"

    // Never null; fields stay 0 for a non-dictionary.
    static std::shared_ptr<RoomUserRoleAndRightObject> initWithDic(const base::ObjectPtr& dictionary);
};
