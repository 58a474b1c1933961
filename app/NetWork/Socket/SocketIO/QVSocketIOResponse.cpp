#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVSocketIOResponse,
                  QV_PROPERTY(status),
                  QV_PROPERTY(sid, base::attr::copy),
                  QV_PROPERTY(roomId, base::attr::copy),
                  QV_PROPERTY(message, base::attr::copy),
                  QV_PROPERTY(data),
                  QV_CLASS_METHOD(modelPropertyWhitelist),
                  QV_CLASS_METHOD(modelCustomPropertyMapper),
                  QV_METHOD(modelCustomTransformFromDictionary))

std::shared_ptr<QVSocketIOResponse> QVSocketIOResponse::timeoutResponse(std::string_view requestId) {
    auto response = std::make_shared<QVSocketIOResponse>();
    response->status = kTimeoutStatus;
    response->sid = base::String::make(requestId);
    response->message = base::String::make(kTimeoutMessage);
    return response;
}

std::shared_ptr<base::Array> QVSocketIOResponse::modelPropertyWhitelist() {
    return base::Array::make({base::String::make("roomId")});
}

std::shared_ptr<base::Dictionary> QVSocketIOResponse::modelCustomPropertyMapper() {
    return base::Dictionary::make({{"roomId", base::String::make("roomid")}});
}

bool QVSocketIOResponse::modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary) {
    data = dictionary ? std::dynamic_pointer_cast<base::Dictionary>(dictionary->copy()) : nullptr;
    auto body = dictionary ? dictionary->objectForKeyAs<base::Dictionary>("body") : nullptr;
    sid = stringForKey(body, "_sid");
    status = longLongForKey(body, "cd", -1);
    message = stringForKey(body, "m");
    return true;
}

std::string QVSocketIOResponse::description() const { return modelDescription(*this); }
