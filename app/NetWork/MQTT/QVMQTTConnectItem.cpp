#include "app/NetWork/MQTT/QVMQTTConnectItem.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVMQTTConnectItem,
                  QV_PROPERTY(ip, base::attr::copy),
                  QV_PROPERTY(port),
                  QV_PROPERTY(token, base::attr::copy),
                  QV_PROPERTY(clientId, base::attr::copy),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))

std::shared_ptr<base::Dictionary> QVMQTTConnectItem::modelCustomPropertyMapper() {
    return base::Dictionary::make({{"clientId", base::String::make("cid")}});
}

std::string QVMQTTConnectItem::description() const {
    return "<QVMQTTConnectItem ip=" + (ip ? ip->utf8() : std::string("(null)")) + " port=" + std::to_string(port) +
           " token=" + (token ? "<set>" : "(null)") + ">";
}
