#pragma once

// The red-packet pond of show rooms (type 0) over the room connection: pond
// data, recent and own red packets, sending, grabbing and the list of who
// grabbed. Class methods only, no state: each call sends one event and hands
// the reply's model to `success`, or an app error to `failure` (a refusal's
// "cd" as the code with its "m"; "-9999" "网络连接失败" when no reply came in
// time; "0" for a grab refused with status 1 or 6). Either block may be
// empty. Main thread; the blocks run on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Room/RedPacket/RedPackRequestCall.h"

namespace base {
class Dictionary;
}
class RMGrabResponseModel;
class RMMyRedPackModel;
class RMPondDataModel;
class RMRecentRedPackBaseModel;

class RMShowRedPackRequest {
public:
    RMShowRedPackRequest() = delete;

    using Failure = red_pack_request::Failure;
    using PondSuccess = std::function<void(const std::string& roomId, const std::shared_ptr<RMPondDataModel>& model,
                                           const std::shared_ptr<base::Dictionary>& data)>;
    using RecentSuccess =
        std::function<void(const std::string& roomId, const std::shared_ptr<RMRecentRedPackBaseModel>& model)>;
    using MySuccess = std::function<void(const std::string& roomId, const std::shared_ptr<RMMyRedPackModel>& model,
                                         const std::shared_ptr<base::Dictionary>& data)>;
    using SendSuccess = red_pack_request::SendSuccess;
    using GrabSuccess = red_pack_request::GrabSuccess;

    // "PondData".
    static void requestForPondDataWithSuccess(PondSuccess success, Failure failure);
    // "RecentRedpack".
    static void requestForRecentRedpackWithSuccess(RecentSuccess success, Failure failure);
    // "MyRedpack".
    static void requestForMyRedPackWithSuccess(MySuccess success, Failure failure);
    // "AssignRedpack" with "c", "p", "t" (1 random, 0 fixed) and "s".
    static void requestForSendRedPackWithCoins(std::int64_t coins, std::uint64_t part,
                                                                 std::int64_t sendType, const std::string& slogan,
                                                                 SendSuccess success, Failure failure);
    // "GrabRedpack" with "r" and "n"; the grab check.
    static void requestForGrabRedPackWithRid(const std::string& rid, GrabSuccess success, Failure failure);
    // "GrabedRedpackUserList" with "r"; the list fix.
    static void requestForGrabedRedpackUserListWithRid(const std::string& rid, GrabSuccess success, Failure failure);
};
