#include "tests/redpacket/RecordingPeer.h"

#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/Room/RedPacket/RedPackRequestCall.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Dictionary.h"

RecordingPeer::RecordingPeer() {
    red_pack_request::setSenderForTesting(
        [this](std::string_view event, const std::shared_ptr<base::Dictionary>& params, Completion completion) {
            requests_.push_back({std::string(event), params, std::move(completion)});
        });
}

RecordingPeer::~RecordingPeer() { red_pack_request::setSenderForTesting(nullptr); }

std::size_t RecordingPeer::pending(const std::string& event) const {
    std::size_t count = 0;
    for (const auto& request : requests_) count += request.event == event && request.completion ? 1 : 0;
    return count;
}

RecordingPeer::Request* RecordingPeer::open(const std::string& event) {
    for (auto& request : requests_) {
        if (request.event == event && request.completion) return &request;
    }
    return nullptr;
}

bool RecordingPeer::answer(const std::string& event, const std::string& dataJson) {
    auto* request = open(event);
    if (!request) return false;
    auto completion = std::move(request->completion);
    request->completion = nullptr;
    completion(modelWithJSON<QVSocketIOResponse>(std::string_view(dataJson)));
    return true;
}

bool RecordingPeer::answerTimeout(const std::string& event) {
    auto* request = open(event);
    if (!request) return false;
    auto completion = std::move(request->completion);
    request->completion = nullptr;
    completion(QVSocketIOResponse::timeoutResponse(event));
    return true;
}
