#include "app/Room/RedPacket/RMShowRedPackRequest.h"

#include "app/Room/RedPacket/RMGrabResponseModel.h"
#include "app/Room/RedPacket/RMMyRedPackModel.h"
#include "app/Room/RedPacket/RMPondDataModel.h"
#include "app/Room/RedPacket/RMRecentRedPackBaseModel.h"
#include "app/Tools/Category/QVModel.h"

using red_pack_request::GrabStep;
using red_pack_request::Reply;

void RMShowRedPackRequest::requestForPondDataWithSuccess(PondSuccess success, Failure failure) {
    red_pack_request::send(
        "PondData", nullptr,
        [success = std::move(success)](const Reply& reply) {
            if (success) success(reply.roomId, modelWithDictionary<RMPondDataModel>(reply.body), reply.data);
        },
        std::move(failure));
}

void RMShowRedPackRequest::requestForRecentRedpackWithSuccess(RecentSuccess success, Failure failure) {
    red_pack_request::send(
        "RecentRedpack", nullptr,
        [success = std::move(success)](const Reply& reply) {
            if (success) success(reply.roomId, modelWithDictionary<RMRecentRedPackBaseModel>(reply.body));
        },
        std::move(failure));
}

void RMShowRedPackRequest::requestForMyRedPackWithSuccess(MySuccess success, Failure failure) {
    red_pack_request::send(
        "MyRedpack", nullptr,
        [success = std::move(success)](const Reply& reply) {
            if (success) success(reply.roomId, modelWithDictionary<RMMyRedPackModel>(reply.body), reply.data);
        },
        std::move(failure));
}

void RMShowRedPackRequest::requestForSendRedPackWithCoins(std::int64_t coins, std::uint64_t part,
                                                                            std::int64_t sendType,
                                                                            const std::string& slogan,
                                                                            SendSuccess success, Failure failure) {
    auto fields = red_pack_request::params(
        {{"c", std::to_string(coins)}, {"p", std::to_string(part)}, {"t", std::to_string(sendType)}, {"s", slogan}});
    red_pack_request::sendAssign("AssignRedpack", fields, std::move(success), std::move(failure));
}

void RMShowRedPackRequest::requestForGrabRedPackWithRid(const std::string& rid, GrabSuccess success, Failure failure) {
    red_pack_request::sendGrab("GrabRedpack", red_pack_request::params({{"r", rid}}, true), GrabStep::GrabCheck,
                               std::move(success), std::move(failure));
}

void RMShowRedPackRequest::requestForGrabedRedpackUserListWithRid(const std::string& rid, GrabSuccess success,
                                                                  Failure failure) {
    red_pack_request::sendGrab("GrabedRedpackUserList", red_pack_request::params({{"r", rid}}), GrabStep::ListFix,
                               std::move(success), std::move(failure));
}
