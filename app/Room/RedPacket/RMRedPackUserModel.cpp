#include "app/Room/RedPacket/RMRedPackUserModel.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(RMRedPackUserModel,
                  QV_PROPERTY(rank),
                  QV_PROPERTY(userId, base::attr::copy),
                  QV_PROPERTY(userNick, base::attr::copy),
                  QV_PROPERTY(coins),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))

std::shared_ptr<base::Dictionary> RMRedPackUserModel::modelCustomPropertyMapper() {
    return base::Dictionary::make({{"rank", base::String::make("r")},
                                   {"userId", base::String::make("u")},
                                   {"userNick", base::String::make("n")},
                                   {"coins", base::String::make("c")}});
}
