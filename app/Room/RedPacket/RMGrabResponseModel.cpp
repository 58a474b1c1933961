#include "app/Room/RedPacket/RMGrabResponseModel.h"

#include "app/Room/RedPacket/RMRedPackUserModel.h"
#include "platform/base/Array.h"
#include "app/Room/RedPacket/RedPackReplyKeys.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(RMGrabResponseModel,
                  QV_PROPERTY(sid, base::attr::copy),
                  QV_PROPERTY(status),
                  QV_PROPERTY(message, base::attr::copy),
                  QV_PROPERTY(rid, base::attr::copy),
                  QV_PROPERTY(grabStatus),
                  QV_PROPERTY(sendTime, base::attr::copy),
                  QV_PROPERTY(statusName, base::attr::copy),
                  QV_PROPERTY(takeTime),
                  QV_PROPERTY(grabCoins),
                  QV_PROPERTY(grabUsers),
                  QV_PROPERTY(rNickName, base::attr::copy),
                  QV_PROPERTY(rPart),
                  QV_PROPERTY(rCoins),
                  QV_PROPERTY(restPart),
                  QV_PROPERTY(restCoins),
                  QV_METHOD(fixTypeWithGrabedRedpackUserList),
                  QV_CLASS_METHOD(modelCustomPropertyMapper),
                  QV_CLASS_METHOD(modelContainerPropertyGenericClass))

std::shared_ptr<base::Dictionary> RMGrabResponseModel::modelCustomPropertyMapper() {
    return red_pack_reply::keyMapper({
        {"rid", "r"},         {"grabStatus", "s"}, {"sendTime", "ts"},  {"statusName", "sn"},
        {"takeTime", "t"},    {"grabCoins", "c"},  {"grabUsers", "l"},  {"rNickName", "an"},
        {"rPart", "tp"},      {"rCoins", "tc"},    {"restPart", "rp"},  {"restCoins", "rc"},
    });
}

std::shared_ptr<base::Dictionary> RMGrabResponseModel::modelContainerPropertyGenericClass() {
    return base::Dictionary::make({{"grabUsers", RMRedPackUserModel::classObject().self()}});
}

void RMGrabResponseModel::fixTypeWithGrabedRedpackUserList() {
    switch (grabStatus) {
    case 0: grabStatus = kNotGrabbedYet; break;
    case 1: grabStatus = kAllGone; break;
    case 2: grabStatus = kExpired; break;
    default: break;
    }
}
