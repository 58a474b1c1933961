#include "app/LiveHouse/Managers/LiveHouseMenuRequests.h"

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/Room/Models/RoomUserStatusObject.h"

LiveHouseMenuRequests::~LiveHouseMenuRequests() = default;

std::string_view LiveHouseMenuRequests::pathOf(LiveHouseAdminAction action) {
    switch (action) {
    case LiveHouseAdminAction::BanSpeak: return "v1/room/ban_speak";
    case LiveHouseAdminAction::UnBanSpeak: return "v1/room/unban_speak";
    case LiveHouseAdminAction::Kickout: return "v1/room/kick_out";
    case LiveHouseAdminAction::UnKickout: return "v1/room/unkick_out";
    case LiveHouseAdminAction::BecomeAdmin: return "v1/room/up_mg";
    case LiveHouseAdminAction::BecomeLv2Admin: return "v1/room/up_mg2";
    case LiveHouseAdminAction::ReleaseAdmin: return "v1/room/deg_mg";
    case LiveHouseAdminAction::KickoutGlobal: return "v1/room/global_kick_out";
    }
    return "";
}

LiveHouseMenuRequests::Cancel LiveHouseMenuRequests::getUserStatus(std::string_view userId, std::string_view roomId,
                                                                   StatusBlock completion, Failed failed) {
    auto request = LiveHouseRequestManager::getUserStatus(userId, roomId, std::move(completion), std::move(failed));
    return [request] {
        if (request) request->cancel();
    };
}

void LiveHouseMenuRequests::send(LiveHouseAdminAction action, std::string_view userId, std::string_view roomId,
                                 std::int64_t seconds, Done completion, Failed failed) {
    using M = LiveHouseRequestManager;
    const auto time = static_cast<double>(seconds);
    switch (action) {
    case LiveHouseAdminAction::BanSpeak:
        M::sendUserBanSpeak(userId, roomId, time, std::move(completion), std::move(failed));
        return;
    case LiveHouseAdminAction::UnBanSpeak:
        M::sendUserUnBanSpeak(userId, roomId, std::move(completion), std::move(failed));
        return;
    case LiveHouseAdminAction::Kickout:
        M::sendUserKickout(userId, roomId, time, std::move(completion), std::move(failed));
        return;
    case LiveHouseAdminAction::UnKickout:
        M::sendUserUnKickout(userId, roomId, std::move(completion), std::move(failed));
        return;
    case LiveHouseAdminAction::BecomeAdmin:
        M::sendUserBecomeAdmin(userId, roomId, std::move(completion), std::move(failed));
        return;
    case LiveHouseAdminAction::BecomeLv2Admin:
        M::sendUserBecomeLv2Admin(userId, roomId, std::move(completion), std::move(failed));
        return;
    case LiveHouseAdminAction::ReleaseAdmin:
        M::sendUserReleaseAdmin(userId, roomId, std::move(completion), std::move(failed));
        return;
    case LiveHouseAdminAction::KickoutGlobal:
        M::sendUserKickoutGlobal(userId, roomId, std::move(completion), std::move(failed));
        return;
    }
}
