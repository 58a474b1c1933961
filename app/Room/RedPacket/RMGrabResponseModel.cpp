#include "app/Room/RedPacket/RMGrabResponseModel.h"

#include "app/Room/RedPacket/RMRedPackUserModel.h"
#include "platform/base/Array.h"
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
    auto key = [](std::string_view k) { return base::String::make(k); };
    return base::Dictionary::make({
        {"sid", key("_sid")},     {"status", key("cd")},     {"message", key("m")},
        {"rid", key("r")},        {"grabStatus", key("s")},  {"sendTime", key("ts")},
        {"statusName", key("sn")}, {"takeTime", key("t")},   {"grabCoins", key("c")},
        {"grabUsers", key("l")},  {"rNickName", key("an")},  {"rPart", key("tp")},
        {"rCoins", key("tc")},    {"restPart", key("rp")},   {"restCoins", key("rc")},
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
