#include "app/Room/RedPacket/RMMyRedPackModel.h"

#include "app/Room/RedPacket/RedPackReplyKeys.h"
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
    return red_pack_reply::keyMapper({{"redPackCount", "q"}, {"coinCount", "c"}});
}
