#include "app/Room/RedPacket/RMPLURedPackRequest.h"

#include "app/Room/RedPacket/RMGrabResponseModel.h"
#include "app/Room/RedPacket/RMPLUAvailableRedPackModel.h"
#include "app/Room/RedPacket/RMPLURedPackModel.h"
#include "app/Tools/Category/QVModel.h"

using red_pack_request::GrabStep;
using red_pack_request::Reply;

void RMPLURedPackRequest::requestForAvailableRedPacksWithSuccess(AvailableSuccess success, Failure failure) {
    red_pack_request::send(
        "PLURedpackData", nullptr,
        [success = std::move(success)](const Reply& reply) {
            if (success) success(reply.roomId, modelWithDictionary<RMPLUAvailableRedPackModel>(reply.body));
        },
        std::move(failure));
}

void RMPLURedPackRequest::requestForSendRedPackWithRid(const std::string& rid, const std::string& slogan,
                                                             SendSuccess success, Failure failure) {
    red_pack_request::sendAssign("PLUAssignRedpack", red_pack_request::params({{"rdid", rid}, {"s", slogan}}),
                                 std::move(success), std::move(failure));
}

void RMPLURedPackRequest::requestForGrabRedPackWithRid(const std::string& rid, GrabSuccess success, Failure failure) {
    red_pack_request::sendGrab("PLUGrabRedpack", red_pack_request::params({{"r", rid}}), GrabStep::None,
                               std::move(success), std::move(failure));
}

void RMPLURedPackRequest::requestForGrabedRedPackUserListWithRid(const std::string& rid, GrabSuccess success,
                                                                 Failure failure) {
    red_pack_request::sendGrab("PLUGrabedRedpackUserList", red_pack_request::params({{"r", rid}}, true),
                               GrabStep::GrabCheck, std::move(success), std::move(failure));
}

void RMPLURedPackRequest::requestForRedPackInfoWithRid(const std::string& rid, InfoSuccess success, Failure failure) {
    red_pack_request::send(
        "PLURedpackInfo", red_pack_request::params({{"r", rid}}),
        [success = std::move(success)](const Reply& reply) {
            if (success) success(reply.roomId, modelWithDictionary<RMPLURedPackModel>(reply.body));
        },
        std::move(failure));
}
