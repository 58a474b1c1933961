#include "app/NetWork/MQTT/QVMQTTEventItems.h"

#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVMQTTEventMessageCenterDeleteItem,
                  QV_PROPERTY(deletedMsgs),
                  QV_PROPERTY(deleteToMsgId),
                  QV_PROPERTY(type),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))

QV_REGISTER_CLASS(QVMQTTEventMessageCenterReadedItem,
                  QV_PROPERTY(cursor),
                  QV_PROPERTY(type),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))

QV_REGISTER_CLASS(QVMQTTEventLivingBeginItem,
                  QV_PROPERTY(anchorName, base::attr::copy),
                  QV_PROPERTY(roomId, base::attr::copy),
                  QV_PROPERTY(title, base::attr::copy),
                  QV_PROPERTY(content, base::attr::copy),
                  QV_PROPERTY(type))

std::shared_ptr<base::Dictionary> QVMQTTEventMessageCenterDeleteItem::modelCustomPropertyMapper() {
    return base::Dictionary::make({{"deletedMsgs", base::String::make("ds")},
                                   {"deleteToMsgId", base::String::make("d")},
                                   {"type", base::String::make("t")}});
}

std::shared_ptr<base::Dictionary> QVMQTTEventMessageCenterReadedItem::modelCustomPropertyMapper() {
    return base::Dictionary::make({{"cursor", base::String::make("c")}, {"type", base::String::make("t")}});
}
