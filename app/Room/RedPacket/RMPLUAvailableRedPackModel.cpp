#include "app/Room/RedPacket/RMPLUAvailableRedPackModel.h"

#include "app/Room/RedPacket/RMPLURedPackModel.h"
#include "platform/base/Array.h"
#include "app/Room/RedPacket/RedPackReplyKeys.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(RMPLUAvailableRedPackModel,
                  QV_PROPERTY(sid, base::attr::copy),
                  QV_PROPERTY(status),
                  QV_PROPERTY(message, base::attr::copy),
                  QV_PROPERTY(redPackList),
                  QV_CLASS_METHOD(modelCustomPropertyMapper),
                  QV_CLASS_METHOD(modelContainerPropertyGenericClass))

std::shared_ptr<base::Dictionary> RMPLUAvailableRedPackModel::modelCustomPropertyMapper() {
    return red_pack_reply::keyMapper({{"redPackList", "rdl"}});
}

std::shared_ptr<base::Dictionary> RMPLUAvailableRedPackModel::modelContainerPropertyGenericClass() {
    return base::Dictionary::make({{"redPackList", RMPLURedPackModel::classObject().self()}});
}
