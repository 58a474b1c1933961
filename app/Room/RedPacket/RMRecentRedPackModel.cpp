#include "app/Room/RedPacket/RMRecentRedPackModel.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(RMRecentRedPackModel,
                  QV_PROPERTY(rid, base::attr::copy),
                  QV_PROPERTY(userNick, base::attr::copy),
                  QV_PROPERTY(coins),
                  QV_PROPERTY(sendTime),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))

std::shared_ptr<base::Dictionary> RMRecentRedPackModel::modelCustomPropertyMapper() {
    return base::Dictionary::make({{"rid", base::String::make("r")},
                                   {"userNick", base::String::make("an")},
                                   {"coins", base::String::make("c")},
                                   {"sendTime", base::String::make("t")}});
}
