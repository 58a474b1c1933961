#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Object.h"

namespace base {
class Array;
class Dictionary;
class String;
} // namespace base

// The reply a socket request's completion receives. Status 0 is success;
// -9999 is the local time-out (or a request that could not be sent).
class QVSocketIOResponse : public base::Object {
    QV_CLASS(QVSocketIOResponse, base::Object)
public:
    static constexpr std::int64_t kTimeoutStatus = -9999;
    static constexpr std::string_view kTimeoutMessage = "网络连接失败";

    std::int64_t status = 0;                   // "cd" of "body"; -1 when missing
    std::shared_ptr<base::String> sid;         // "_sid" of "body"
    std::shared_ptr<base::String> roomId;      // top-level "roomid"
    std::shared_ptr<base::String> message;     // "m" of "body"
    std::shared_ptr<base::Dictionary> data;    // a copy of the whole reply

    // The reply to a request that got none in time (or was never sent).
    static std::shared_ptr<QVSocketIOResponse> timeoutResponse(std::string_view requestId);
    bool isSuccess() const { return status == 0; }

    static std::shared_ptr<base::Array> modelPropertyWhitelist();
    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
    bool modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary);
    std::string description() const override;
};
