#include "app/Room/RedPacket/RMRecentRedPackBaseModel.h"

#include "app/Room/RedPacket/RMRecentRedPackModel.h"
#include "platform/base/Array.h"
#include "app/Room/RedPacket/RedPackReplyKeys.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(RMRecentRedPackBaseModel,
                  QV_PROPERTY(sid, base::attr::copy),
                  QV_PROPERTY(status),
                  QV_PROPERTY(message, base::attr::copy),
                  QV_PROPERTY(redPackList),
                  QV_CLASS_METHOD(modelCustomPropertyMapper),
                  QV_CLASS_METHOD(modelContainerPropertyGenericClass))

std::shared_ptr<base::Dictionary> RMRecentRedPackBaseModel::modelCustomPropertyMapper() {
    return red_pack_reply::keyMapper({{"redPackList", "rr"}});
}

std::shared_ptr<base::Dictionary> RMRecentRedPackBaseModel::modelContainerPropertyGenericClass() {
    return base::Dictionary::make({{"redPackList", RMRecentRedPackModel::classObject().self()}});
}
