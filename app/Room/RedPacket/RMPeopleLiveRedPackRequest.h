#pragma once

// The red-packet pond of phone broadcasts (type 8): the show rooms' pond
// actions under "PeopleLive" event names, with the same replies and errors
// (RMShowRedPackRequest). Class methods only; main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Room/RedPacket/RedPackRequestCall.h"

class RMGrabResponseModel;
class RMPondDataModel;

class RMPeopleLiveRedPackRequest {
public:
    RMPeopleLiveRedPackRequest() = delete;

    using Failure = red_pack_request::Failure;
    // Two arguments, unlike the show rooms' pond data.
    using PondSuccess = std::function<void(const std::string& roomId, const std::shared_ptr<RMPondDataModel>& model)>;
    using SendSuccess = red_pack_request::SendSuccess;
    using GrabSuccess = red_pack_request::GrabSuccess;

    // "PeopleLivePondData".
    static void requestForPondDataWithSuccess(PondSuccess success, Failure failure);
    // "PeopleLiveAssignRedpack" with "c", "p", "t" and "s".
    static void requestForSendRedPackWithCoins(std::int64_t coins, std::uint64_t part, std::int64_t type,
                                                             const std::string& slogan, SendSuccess success,
                                                             Failure failure);
    // "PeopleLiveGrabRedpack" with "r" and "n"; the grab check.
    static void requestForGrabRedPackWithRid(const std::string& rid, GrabSuccess success, Failure failure);
    // "PeopleLiveGrabedRedpackUserList" with "r"; the list fix.
    static void requestForGrabedRedPackUserListWithRid(const std::string& rid, GrabSuccess success, Failure failure);
};
