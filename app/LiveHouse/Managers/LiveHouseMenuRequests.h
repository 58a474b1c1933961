#pragma once

// The requests the administration menus send: the target's status in the
// room and the eight administration actions. By default the room API's
// (LiveHouseRequestManager); tests give the menus their own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Error.h"

class RoomUserStatusObject;

enum class LiveHouseAdminAction {
    BanSpeak,       // "v1/room/ban_speak", with "t"
    UnBanSpeak,     // "v1/room/unban_speak"
    Kickout,        // "v1/room/kick_out", with "t"
    UnKickout,      // "v1/room/unkick_out"
    BecomeAdmin,    // "v1/room/up_mg"
    BecomeLv2Admin, // "v1/room/up_mg2"
    ReleaseAdmin,   // "v1/room/deg_mg"
    KickoutGlobal,  // "v1/room/global_kick_out"
};

class LiveHouseMenuRequests {
public:
    using Failed = std::function<void(const base::Error&)>;
    using Done = std::function<void()>;
    using StatusBlock = std::function<void(const std::shared_ptr<RoomUserStatusObject>& status)>;
    // Stops a pending request: neither block runs afterwards.
    using Cancel = std::function<void()>;

    virtual ~LiveHouseMenuRequests();

    // GET "v1/room/user_status" with "uid" and "rid"; a reply that is not a
    // dictionary gives a null status.
    virtual Cancel getUserStatus(std::string_view userId, std::string_view roomId, StatusBlock completion,
                                 Failed failed);
    // POST with "tid" and "rid" (and "t", the seconds, where the action takes one).
    virtual void send(LiveHouseAdminAction action, std::string_view userId, std::string_view roomId,
                      std::int64_t seconds, Done completion, Failed failed);

    static std::string_view pathOf(LiveHouseAdminAction action);
};
