#include "app/Room/RedPacket/RMRedPackBaseResponseModel.h"

#include "app/Room/RedPacket/RedPackReplyKeys.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(RMRedPackBaseResponseModel,
                  QV_PROPERTY(sid, base::attr::copy),
                  QV_PROPERTY(status),
                  QV_PROPERTY(message, base::attr::copy),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))

std::shared_ptr<base::Dictionary> RMRedPackBaseResponseModel::modelCustomPropertyMapper() {
    return red_pack_reply::keyMapper();
}
