#include "app/Room/RedPacket/RedPackRequestCall.h"

#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/Room/RedPacket/RMGrabResponseModel.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace red_pack_request {

namespace {

Sender& requestSender() {
    static Sender sender;
    return sender;
}

} // namespace

void setSenderForTesting(Sender sender) { requestSender() = std::move(sender); }

base::Error errorOf(const QVSocketIOResponse& response) {
    const std::string message = response.message ? response.message->utf8() : std::string();
    return errorWithCode(std::to_string(response.status), message);
}

std::shared_ptr<base::Dictionary> params(std::initializer_list<std::pair<std::string_view, std::string>> strings,
                                         bool withN) {
    std::vector<base::Dictionary::Entry> entries;
    for (const auto& [key, value] : strings) entries.emplace_back(base::String::make(key), base::String::make(value));
    if (withN) entries.emplace_back(base::String::make("n"), base::Number::make(1));
    return base::Dictionary::make(std::move(entries));
}

void send(std::string_view event, std::shared_ptr<base::Dictionary> params, std::function<void(const Reply&)> success,
          Failure failure) {
    auto completion = [success = std::move(success), failure = std::move(failure)](
                          const std::shared_ptr<QVSocketIOResponse>& response) {
        if (!response) return;
        if (response->status != 0) {
            if (failure) failure(errorOf(*response));
            return;
        }
        Reply reply;
        reply.response = response;
        reply.data = response->data;
        // The room as a 64-bit number, whatever form the server wrote it in.
        reply.roomId = std::to_string(longLongForKey(ModelValueDictionary(response->data), "roomid", 0));
        reply.body = response->data ? response->data->objectForKey("body") : nullptr;
        if (success) success(reply);
    };
    if (const auto& sender = requestSender()) sender(event, params, std::move(completion));
    else SocketIOCenterUtility::sendEventRequest(event, params, std::move(completion));
}

bool refusedGrab(const std::shared_ptr<RMGrabResponseModel>& model) {
    return model && (model->grabStatus == 1 || model->grabStatus == 6);
}

void sendAssign(std::string_view event, std::shared_ptr<base::Dictionary> params, SendSuccess success, Failure failure) {
    send(
        event, std::move(params),
        [success = std::move(success)](const Reply& reply) {
            if (!success) return;
            auto body = std::dynamic_pointer_cast<base::Dictionary>(reply.body);
            auto message = stringForKey(ModelValueDictionary(body), "m");
            success(reply.roomId, longLongForKey(ModelValueDictionary(body), "cd", 0), message ? message->utf8() : "");
        },
        std::move(failure));
}

void sendGrab(std::string_view event, std::shared_ptr<base::Dictionary> params, GrabStep step, GrabSuccess success,
              Failure failure) {
    send(
        event, std::move(params),
        [step, success = std::move(success), failure](const Reply& reply) {
            auto model = modelWithDictionary<RMGrabResponseModel>(reply.body);
            if (step == GrabStep::GrabCheck && refusedGrab(model)) {
                if (failure) failure(errorOf(*reply.response));
                return;
            }
            if (step == GrabStep::ListFix && model) model->fixTypeWithGrabedRedpackUserList();
            if (success) success(reply.roomId, model);
        },
        failure);
}

} // namespace red_pack_request
