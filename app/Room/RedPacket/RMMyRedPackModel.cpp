#include "app/Room/RedPacket/RMMyRedPackModel.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(RMMyRedPackModel,
                  QV_PROPERTY(sid, base::attr::copy),
                  QV_PROPERTY(status),
                  QV_PROPERTY(message, base::attr::copy),
                  QV_PROPERTY(redPackCount),
                  QV_PROPERTY(coinCount),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))

std::shared_ptr<base::Dictionary> RMMyRedPackModel::modelCustomPropertyMapper() {
    return base::Dictionary::make({{"sid", base::String::make("_sid")},
                                   {"status", base::String::make("cd")},
                                   {"message", base::String::make("m")},
                                   {"redPackCount", base::String::make("q")},
                                   {"coinCount", base::String::make("c")}});
}
