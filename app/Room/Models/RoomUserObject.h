#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/base/Object.h"

namespace base {
class String;
} // namespace base

// The signed-in viewer as one room sees them, from the "user" block.
class RoomUserObject : public base::Object {
    QV_CLASS(RoomUserObject, base::Object)
public:
    // Role codes (one per user, compared for equality) and right bits.
    static constexpr std::uint64_t kRoleNormal = 0;
    static constexpr std::uint64_t kRoleSuperAdmin = 2;
    static constexpr std::uint64_t kRolePodcast = 4;
    static constexpr std::uint64_t kRoleRoomAdmin = 8;
    static constexpr std::uint64_t kRightBanSpeak = 1;
    static constexpr std::uint64_t kRightKickOut = 2;
    static constexpr std::uint64_t kRightManagers = 4;
    static constexpr std::uint64_t kRightGlobalKickOut = 8;

    std::shared_ptr<base::String> userId;   // "id"
    std::shared_ptr<base::String> userName; // "nickName"
    std::shared_ptr<base::String> headUrl;  // "faceUrl"
    std::int64_t nobleLevel = 0;            // "guizuLevel"
    std::int64_t anchorLevel = 0;           // "anchorLevel"
    std::int64_t goldLevel = 0;             // "goldLevel"
    std::int64_t activeLevel = 0;           // "activeLevel"
    bool isAnchor = false;                  // "isAnchor"
    std::int64_t money = 0;                 // "coins"
    bool isBanSpeak = false;                // "banSpeak"
    bool isKickOut = false;                 // "kickOut"
    bool isKickOutGlobal = false;           // no key fills it
    bool isAttention = false;               // "attention"
    bool isPended = false;                  // "pended"
    std::uint64_t roles = 0;                // "roles"
    std::uint64_t rights = 0;               // "rights"

    static std::shared_ptr<RoomUserObject> initWithDic(const base::ObjectPtr& dictionary);
    static std::shared_ptr<RoomUserObject> userWithID(std::string_view userId);

    // Role and right codes of the administration menu and the user cards.
    static std::uint64_t userRolesWithNumber(std::uint64_t number);   // 1 -> 4, 2 -> 2, else 0
    static std::uint64_t userRolesWithNumberV2(std::uint64_t number); // 1 -> 2, 2 -> 4, 3 -> 8, else 0
    static std::uint64_t userRightWithNumber(std::uint64_t number);   // unchanged
    bool isNormalUser() const { return roles == kRoleNormal; }
    bool isSuperAdmin() const { return roles == kRoleSuperAdmin; }
    bool isRoomAdmin() const { return roles == kRoleRoomAdmin; }
    bool isPodcast() const { return roles == kRolePodcast; }
};
