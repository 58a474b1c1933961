#include "app/Room/RedPacket/RMPondDataModel.h"

#include "app/Room/RedPacket/RedPacketTime.h"
#include "app/Room/RedPacket/RedPackReplyKeys.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(RMPondDataModel,
                  QV_PROPERTY(sid, base::attr::copy),
                  QV_PROPERTY(status),
                  QV_PROPERTY(message, base::attr::copy),
                  QV_PROPERTY(pondCoins),
                  QV_PROPERTY(accessForPond),
                  QV_PROPERTY(currentAccess),
                  QV_PROPERTY(rid, base::attr::copy),
                  QV_PROPERTY(isGrabed),
                  QV_PROPERTY(currentCoins),
                  QV_PROPERTY(countDown),
                  QV_PROPERTY(currentSendTime),
                  QV_PROPERTY(currentSlogan, base::attr::copy),
                  QV_PROPERTY(systemTime),
                  QV_PROPERTY(avaliableTime),
                  QV_PROPERTY(isPickedup),
                  QV_PROPERTY(isOverDue),
                  QV_PROPERTY(countDownTime),
                  QV_PROPERTY(time2Expired),
                  QV_METHOD(caculateTime),
                  QV_CLASS_METHOD(modelCustomPropertyMapper),
                  QV_METHOD(modelCustomTransformFromDictionary))

std::shared_ptr<base::Dictionary> RMPondDataModel::modelCustomPropertyMapper() {
    return red_pack_reply::keyMapper({
        {"pondCoins", "pc"},  {"accessForPond", "ap"},  {"currentAccess", "ca"}, {"rid", "id"},
        {"isGrabed", "ig"},   {"currentCoins", "ac"},   {"countDown", "c"},      {"currentSendTime", "at"},
        {"currentSlogan", "s"}, {"systemTime", "ct"},   {"avaliableTime", "e"},
    });
}

bool RMPondDataModel::modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>&) {
    serverLead = red_packet_time::serverLeadFrom(systemTime);
    return true;
}

void RMPondDataModel::caculateTime() {
    auto remaining = red_packet_time::remainingFrom(currentSendTime, systemTime, serverLead, countDown, avaliableTime);
    time2Expired = remaining.time2Expired;
    countDownTime = remaining.countDownTime;
    isOverDue = remaining.isOverDue;
}
