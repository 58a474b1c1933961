#pragma once

#include <memory>

#include "platform/base/Object.h"

// One user's administrative status in a room, the input of the
// administration menu. A level-1 administrator is isAdmin without isLv2Admin.
class RoomUserStatusObject : public base::Object {
    QV_CLASS(RoomUserStatusObject, base::Object)
public:
    bool isKickout = false;       // "kickout"
    bool isKickoutGlobal = false; // "gkickout"
    bool isBan = false;           // "ban"
    bool isAdmin = false;         // "admin"
    bool isLv2Admin = false;      // "adminLv2"

    // Null when `dictionary` is not a dictionary.
    static std::shared_ptr<RoomUserStatusObject> initWithDic(const base::ObjectPtr& dictionary);
};
