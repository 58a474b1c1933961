#include "app/Room/RedPacket/RMPLURedPackModel.h"

#include "app/NetWork/QVImageAddress.h"
#include "app/Room/RedPacket/RedPacketTime.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(RMPLURedPackModel,
                  QV_PROPERTY(rid, base::attr::copy),
                  QV_PROPERTY(userId, base::attr::copy),
                  QV_PROPERTY(userNick, base::attr::copy),
                  QV_PROPERTY(userAvatar, base::attr::copy),
                  QV_PROPERTY(userType),
                  QV_PROPERTY(isGrab),
                  QV_PROPERTY(restCoins),
                  QV_PROPERTY(coins),
                  QV_PROPERTY(countDown),
                  QV_PROPERTY(expiredTime),
                  QV_PROPERTY(sendTime),
                  QV_PROPERTY(systemTime),
                  QV_PROPERTY(slogan, base::attr::copy),
                  QV_PROPERTY(isPickedup),
                  QV_PROPERTY(isOverDue),
                  QV_PROPERTY(countDownTime),
                  QV_PROPERTY(time2Expired),
                  QV_METHOD(caculateTime),
                  QV_CLASS_METHOD(modelCustomPropertyMapper),
                  QV_METHOD(modelCustomTransformFromDictionary))

std::shared_ptr<base::Dictionary> RMPLURedPackModel::modelCustomPropertyMapper() {
    auto key = [](std::string_view k) { return base::String::make(k); };
    return base::Dictionary::make({
        {"rid", key("id")},        {"userId", key("aui")},     {"userNick", key("aun")},
        {"userAvatar", key("aua")}, {"userType", key("aut")},  {"isGrab", key("ig")},
        {"restCoins", key("rc")},  {"coins", key("ac")},       {"countDown", key("c")},
        {"expiredTime", key("e")}, {"sendTime", key("at")},    {"systemTime", key("ct")},
        {"slogan", key("s")},
    });
}

bool RMPLURedPackModel::modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary) {
    serverLead = red_packet_time::serverLeadFrom(systemTime);
    // An avatar that is not text is left as the key map gave it.
    auto avatar = dictionary ? dictionary->objectForKeyAs<base::String>("aua") : nullptr;
    if (!avatar) return true;
    std::string completed = QVImageAddressForValue(avatar->utf8());
    if (!completed.empty()) userAvatar = base::String::make(completed);
    return true;
}

void RMPLURedPackModel::caculateTime() {
    auto remaining = red_packet_time::remainingFrom(sendTime, systemTime, serverLead, countDown, expiredTime);
    time2Expired = remaining.time2Expired;
    countDownTime = remaining.countDownTime;
    isOverDue = remaining.isOverDue;
}
