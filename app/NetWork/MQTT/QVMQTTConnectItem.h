#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class String;
} // namespace base

// The broker record of "/v1/notify-client": where the account's push
// channel connects and with which password and client id.
class QVMQTTConnectItem : public base::Object {
    QV_CLASS(QVMQTTConnectItem, base::Object)
public:
    std::shared_ptr<base::String> ip;       // "ip"
    std::int64_t port = 0;                  // "port"
    std::shared_ptr<base::String> token;    // "token", the MQTT password
    std::shared_ptr<base::String> clientId; // "cid"

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
    // Never shows the token.
    std::string description() const override;
};
