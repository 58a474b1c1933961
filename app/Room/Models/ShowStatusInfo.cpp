#include "app/Room/Models/ShowStatusInfo.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(ShowStatusInfo,
                  QV_PROPERTY(isShow),
                  QV_PROPERTY(isKickedOut),
                  QV_PROPERTY(isBanSpeak),
                  QV_PROPERTY(isLiveHouse),
                  QV_PROPERTY(roomType),
                  QV_PROPERTY(kickOutMsg, base::attr::copy),
                  QV_PROPERTY(isFansGroupOpened))

std::shared_ptr<ShowStatusInfo> ShowStatusInfo::initWithDic(const base::ObjectPtr& dictionary) {
    using namespace room_models;
    ModelValueDictionary d(dictionary);
    auto status = std::make_shared<ShowStatusInfo>();
    status->isShow = flag(d, "isShow");
    status->isBanSpeak = flag(d, "roomBanSpeak");
    status->isKickedOut = flag(d, "roomKickOut");
    status->kickOutMsg = text(d, "roomKickOutMsg");
    status->isLiveHouse = intForKey(d, "type", 0) == 3;
    status->roomType = static_cast<std::uint64_t>(static_cast<std::int64_t>(intForKey(d, "type", 0)));
    status->isFansGroupOpened = flag(d, "fwOpen");
    return status;
}
