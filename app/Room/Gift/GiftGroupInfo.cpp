#include "app/Room/Gift/GiftGroupInfo.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(GiftGroupInfo,
                  QV_PROPERTY(giftId, base::attr::copy),
                  QV_PROPERTY(isLucky),
                  QV_PROPERTY(isMultiSelect),
                  QV_PROPERTY(multiConfigkey),
                  QV_PROPERTY(isWeakStar))

std::shared_ptr<GiftGroupInfo> GiftGroupInfo::initWithDic(const base::ObjectPtr& dictionary) {
    const ModelValueDictionary values(dictionary);
    if (!values.get()) return nullptr;
    auto group = std::make_shared<GiftGroupInfo>();
    group->giftId = base::String::make(std::to_string(intForKey(values, "id", 0)));
    group->isLucky = room_models::flag(values, "lucky");
    group->isMultiSelect = room_models::flag(values, "multipleSelect");
    group->multiConfigkey = room_models::text(values, "multiConfKey");
    group->isWeakStar = room_models::flag(values, "isW");
    return group;
}

void GiftGroupInfo::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeObject(giftId, "giftId");
    coder.encodeBool(isLucky, "isLucky");
    // Stored archives use this spelling.
    coder.encodeBool(isMultiSelect, "isMutiSelect");
    coder.encodeObject(multiConfigkey, "multiConfigkey");
    coder.encodeBool(isWeakStar, "isWeakStar");
}

bool GiftGroupInfo::initWithCoder(base::KeyedUnarchiver& coder) {
    giftId = coder.decodeObjectOfClass<base::String>("giftId");
    isLucky = coder.decodeBool("isLucky");
    isMultiSelect = coder.decodeBool("isMutiSelect");
    multiConfigkey = coder.decodeObjectOfClass<base::String>("multiConfigkey");
    isWeakStar = coder.decodeBool("isWeakStar");
    return !coder.hasFailed();
}
