#include "app/Room/RedPacket/RMPeopleLiveRedPackRequest.h"

#include "app/Room/RedPacket/RMGrabResponseModel.h"
#include "app/Room/RedPacket/RMPondDataModel.h"
#include "app/Tools/Category/QVModel.h"

using red_pack_request::GrabStep;
using red_pack_request::Reply;

void RMPeopleLiveRedPackRequest::requestForPondDataWithSuccess(PondSuccess success, Failure failure) {
    red_pack_request::send(
        "PeopleLivePondData", nullptr,
        [success = std::move(success)](const Reply& reply) {
            if (success) success(reply.roomId, modelWithDictionary<RMPondDataModel>(reply.body));
        },
        std::move(failure));
}

void RMPeopleLiveRedPackRequest::requestForSendRedPackWithCoins(std::int64_t coins, std::uint64_t part,
                                                                              std::int64_t type,
                                                                              const std::string& slogan,
                                                                              SendSuccess success, Failure failure) {
    auto fields = red_pack_request::params(
        {{"c", std::to_string(coins)}, {"p", std::to_string(part)}, {"t", std::to_string(type)}, {"s", slogan}});
    red_pack_request::sendAssign("PeopleLiveAssignRedpack", fields, std::move(success), std::move(failure));
}

void RMPeopleLiveRedPackRequest::requestForGrabRedPackWithRid(const std::string& rid, GrabSuccess success,
                                                              Failure failure) {
    red_pack_request::sendGrab("PeopleLiveGrabRedpack", red_pack_request::params({{"r", rid}}, true),
                               GrabStep::GrabCheck, std::move(success), std::move(failure));
}

void RMPeopleLiveRedPackRequest::requestForGrabedRedPackUserListWithRid(const std::string& rid, GrabSuccess success,
                                                                        Failure failure) {
    red_pack_request::sendGrab("PeopleLiveGrabedRedpackUserList", red_pack_request::params({{"r", rid}}),
                               GrabStep::ListFix, std::move(success), std::move(failure));
}
