#include "app/Room/Gift/GiftObject.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(GiftObject,
                  QV_PROPERTY(giftId, base::attr::copy),
                  QV_PROPERTY(giftName, base::attr::copy),
                  QV_PROPERTY(giftPrice),
                  QV_PROPERTY(giftLargeImageUrl, base::attr::copy),
                  QV_PROPERTY(giftMidImageUrl, base::attr::copy),
                  QV_PROPERTY(giftLittleImageUrl, base::attr::copy),
                  QV_PROPERTY(isLucky),
                  QV_PROPERTY(isWeakStar),
                  QV_PROPERTY(groupID, base::attr::copy),
                  QV_PROPERTY(type),
                  QV_PROPERTY(isSelect))

std::shared_ptr<GiftObject> GiftObject::initWithDic(const base::ObjectPtr& dictionary) {
    const ModelValueDictionary values(dictionary);
    if (!values.get()) return nullptr;
    auto gift = std::make_shared<GiftObject>();
    gift->giftId = room_models::idText(values, "id");
    gift->giftName = room_models::text(values, "name");
    gift->giftPrice = intForKey(values, "price", 0);
    gift->giftLargeImageUrl = room_models::text(values, "bIcon");
    gift->giftMidImageUrl = room_models::text(values, "mIcon");
    gift->giftLittleImageUrl = room_models::text(values, "sIcon");
    gift->isLucky = room_models::flag(values, "lucky");
    gift->isWeakStar = room_models::flag(values, "weak");
    gift->groupID = base::String::make(std::to_string(intForKey(values, "multi", 0)));
    gift->type = intForKey(values, "type", 0);
    return gift;
}

void GiftObject::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeObject(giftId, "giftId");
    coder.encodeObject(giftName, "giftName");
    coder.encodeInt64(giftPrice, "giftPrice");
    coder.encodeObject(giftLargeImageUrl, "giftLargeImageUrl");
    coder.encodeObject(giftMidImageUrl, "giftMidImageUrl");
    coder.encodeObject(giftLittleImageUrl, "giftLittleImageUrl");
    coder.encodeBool(isLucky, "isLucky");
    coder.encodeBool(isWeakStar, "isWeakStar");
    coder.encodeObject(groupID, "groupID");
    coder.encodeInt64(type, "type");
}

bool GiftObject::initWithCoder(base::KeyedUnarchiver& coder) {
    giftId = coder.decodeObjectOfClass<base::String>("giftId");
    giftName = coder.decodeObjectOfClass<base::String>("giftName");
    giftPrice = coder.decodeInt64("giftPrice");
    giftLargeImageUrl = coder.decodeObjectOfClass<base::String>("giftLargeImageUrl");
    giftMidImageUrl = coder.decodeObjectOfClass<base::String>("giftMidImageUrl");
    giftLittleImageUrl = coder.decodeObjectOfClass<base::String>("giftLittleImageUrl");
    isLucky = coder.decodeBool("isLucky");
    isWeakStar = coder.decodeBool("isWeakStar");
    groupID = coder.decodeObjectOfClass<base::String>("groupID");
    type = coder.decodeInt64("type");
    return !coder.hasFailed();
}

base::ObjectPtr GiftObject::copy() const {
    auto other = std::make_shared<GiftObject>(*this);
    return other;
}
