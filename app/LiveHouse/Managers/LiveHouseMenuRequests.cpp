#include "app/LiveHouse/Managers/LiveHouseMenuRequests.h"

#include <optional>

#include "app/NetWork/BaseRequest.h"
#include "app/Room/Models/RoomUserStatusObject.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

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
    auto parameters = base::Dictionary::make({{"uid", base::String::make(userId)}, {"rid", base::String::make(roomId)}});
    auto request = BaseRequest::sendGetRequestWithMethod(
        "v1/room/user_status", parameters,
        [completion = std::move(completion), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (error) {
                if (failed) failed(*error);
                return;
            }
            if (completion) completion(RoomUserStatusObject::initWithDic(data));
        });
    return [request] {
        if (request) request->cancel();
    };
}

void LiveHouseMenuRequests::send(LiveHouseAdminAction action, std::string_view userId, std::string_view roomId,
                                  std::int64_t seconds, Done completion, Failed failed) {
    std::vector<base::Dictionary::Entry> entries = {
        {base::String::make("tid"), base::String::make(userId)},
        {base::String::make("rid"), base::String::make(roomId)},
    };
    if (action == LiveHouseAdminAction::BanSpeak || action == LiveHouseAdminAction::Kickout) {
        entries.emplace_back(base::String::make("t"), base::Number::make(static_cast<long long>(seconds)));
    }
    BaseRequest::sendPostRequestWithMethod(
        pathOf(action), base::Dictionary::make(std::move(entries)),
        [completion = std::move(completion), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr&, const std::optional<base::Error>& error) {
            if (error) {
                if (failed) failed(*error);
                return;
            }
            if (completion) completion();
        });
}
