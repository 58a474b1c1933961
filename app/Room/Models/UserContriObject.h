#pragma once

#include <cstdint>
#include <memory>

#include "app/Room/Models/BaseRoomUserObject.h"

namespace base {
class String;
} // namespace base

// One row of the current user's contribution list ("v1/user/contri").
class UserContriObject : public BaseRoomUserObject {
    QV_CLASS(UserContriObject, BaseRoomUserObject)
public:
    std::int64_t coins = 0;             // "coins"
    std::int64_t rank = 0;              // "rank"
    bool isShowing = false;             // "showing" != 0
    std::int64_t guizuLevel = 0;        // "guizuLevel", the noble level
    std::shared_ptr<base::String> link; // "link", default ""

    static std::shared_ptr<UserContriObject> initWithDic(const base::ObjectPtr& dictionary);
};
