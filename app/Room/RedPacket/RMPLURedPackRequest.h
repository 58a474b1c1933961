#pragma once

// Red packets bought as gift items ("PLU"): the room's available ones,
// sending one, grabbing, the list of who grabbed and one packet's state.
// Unlike the ponds, the grab reply goes on unchecked and the list reply gets
// the grab check. Class methods only; errors as RMShowRedPackRequest's.
// Main thread.

#include <functional>
#include <memory>
#include <string>

#include "app/Room/RedPacket/RedPackRequestCall.h"

class RMGrabResponseModel;
class RMPLUAvailableRedPackModel;
class RMPLURedPackModel;

class RMPLURedPackRequest {
public:
    RMPLURedPackRequest() = delete;

    using Failure = red_pack_request::Failure;
    using AvailableSuccess =
        std::function<void(const std::string& roomId, const std::shared_ptr<RMPLUAvailableRedPackModel>& model)>;
    using InfoSuccess = std::function<void(const std::string& roomId, const std::shared_ptr<RMPLURedPackModel>& model)>;
    using SendSuccess = red_pack_request::SendSuccess;
    using GrabSuccess = red_pack_request::GrabSuccess;

    // "PLURedpackData".
    static void requestForAvailableRedPacksWithSuccess(AvailableSuccess success, Failure failure);
    // "PLUAssignRedpack" with "rdid" (the bought item's red-packet id) and "s".
    static void requestForSendRedPackWithRid(const std::string& rid, const std::string& slogan,
                                                   SendSuccess success, Failure failure);
    // "PLUGrabRedpack" with "r" only.
    static void requestForGrabRedPackWithRid(const std::string& rid, GrabSuccess success, Failure failure);
    // "PLUGrabedRedpackUserList" with "r" and "n"; the grab check.
    static void requestForGrabedRedPackUserListWithRid(const std::string& rid, GrabSuccess success, Failure failure);
    // "PLURedpackInfo" with "r".
    static void requestForRedPackInfoWithRid(const std::string& rid, InfoSuccess success, Failure failure);
};
