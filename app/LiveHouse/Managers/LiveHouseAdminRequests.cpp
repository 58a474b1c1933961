#include <cmath>

#include "app/LiveHouse/Managers/LiveHouseRequestHelpers.h"
#include "app/Room/Models/RoomUserStatusObject.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"

namespace lhr = livehouse_requests;

namespace {

// Whole seconds toward zero; the server takes decimal text.
std::string adminDurationText(double seconds) {
    if (!std::isfinite(seconds)) return "0";
    return std::to_string(static_cast<long long>(std::trunc(seconds)));
}

LiveHouseRequestManager::Request adminPost(std::string_view path, std::string_view userId, std::string_view rid,
                                           std::optional<double> time, LiveHouseRequestManager::Done completion,
                                           LiveHouseRequestManager::Failed failed) {
    lhr::RequestParameters params = time ? lhr::textParameters({{"tid", userId}, {"rid", rid}, {"t", adminDurationText(*time)}})
                             : lhr::textParameters({{"tid", userId}, {"rid", rid}});
    return lhr::postJson(path, params, lhr::deliverNothing(std::move(completion)), std::move(failed));
}

} // namespace

void LiveHouseRequestManager::sendFollowV2RequestWithUserID(std::string_view userId, std::string_view roomId,
                                                            Completion<base::ObjectPtr> completion, Failed failed) {
    std::optional<base::Error> prepared;
    if (userId.empty()) prepared = lhr::badArgument("userID", userId);
    if (roomId.empty()) prepared = lhr::badArgument("roomID", roomId);
    if (prepared) {
        if (failed) failed(*prepared);
        return;
    }
    lhr::postJson("v2/attention/attios", lhr::textParameters({{"id", userId}, {"rid", roomId}}),
             [completion = std::move(completion), followed = std::string(userId)](const base::ObjectPtr& data) {
                 postNotificationOnMainThreadWithName(std::string(kAttentionActorNotification), base::String::make(followed));
                 if (completion) completion(data);
             },
             std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::getUserStatus(
    std::string_view userId, std::string_view rid, Completion<std::shared_ptr<RoomUserStatusObject>> completion,
    Failed failed) {
    return lhr::getJson("v1/room/user_status", lhr::textParameters({{"rid", rid}, {"uid", userId}}),
                   [completion = std::move(completion)](const base::ObjectPtr& data) {
                       if (completion) completion(RoomUserStatusObject::initWithDic(data));
                   },
                   std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::sendUserBanSpeak(std::string_view userId,
                                                                           std::string_view rid, double time,
                                                                           Done completion, Failed failed) {
    return adminPost("v1/room/ban_speak", userId, rid, time, std::move(completion), std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::sendUserUnBanSpeak(std::string_view userId,
                                                                             std::string_view rid, Done completion,
                                                                             Failed failed) {
    return adminPost("v1/room/unban_speak", userId, rid, std::nullopt, std::move(completion), std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::sendUserKickout(std::string_view userId,
                                                                          std::string_view rid, double time,
                                                                          Done completion, Failed failed) {
    return adminPost("v1/room/kick_out", userId, rid, time, std::move(completion), std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::sendUserUnKickout(std::string_view userId,
                                                                            std::string_view rid, Done completion,
                                                                            Failed failed) {
    return adminPost("v1/room/unkick_out", userId, rid, std::nullopt, std::move(completion), std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::sendUserBecomeAdmin(std::string_view userId,
                                                                              std::string_view rid, Done completion,
                                                                              Failed failed) {
    return adminPost("v1/room/up_mg", userId, rid, std::nullopt, std::move(completion), std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::sendUserBecomeLv2Admin(std::string_view userId,
                                                                                 std::string_view rid,
                                                                                 Done completion, Failed failed) {
    return adminPost("v1/room/up_mg2", userId, rid, std::nullopt, std::move(completion), std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::sendUserReleaseAdmin(std::string_view userId,
                                                                               std::string_view rid,
                                                                               Done completion, Failed failed) {
    return adminPost("v1/room/deg_mg", userId, rid, std::nullopt, std::move(completion), std::move(failed));
}

LiveHouseRequestManager::Request LiveHouseRequestManager::sendUserKickoutGlobal(std::string_view userId,
                                                                                std::string_view rid,
                                                                                Done completion, Failed failed) {
    return adminPost("v1/room/global_kick_out", userId, rid, std::nullopt, std::move(completion),
                     std::move(failed));
}
