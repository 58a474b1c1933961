#include "app/Room/Gift/GiftRedPacketObject.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(GiftRedPacketObject,
                  QV_PROPERTY(giftId, base::attr::copy),
                  QV_PROPERTY(name, base::attr::copy),
                  QV_PROPERTY(coin),
                  QV_PROPERTY(num),
                  QV_PROPERTY(pacType, base::attr::copy),
                  QV_PROPERTY(sIcon, base::attr::copy),
                  QV_PROPERTY(mIcon, base::attr::copy),
                  QV_PROPERTY(bIcon, base::attr::copy),
                  QV_PROPERTY(isSelect))

std::shared_ptr<GiftRedPacketObject> GiftRedPacketObject::initWithDic(const base::ObjectPtr& dictionary) {
    const ModelValueDictionary values(dictionary);
    if (!values.get()) return nullptr;
    auto item = std::make_shared<GiftRedPacketObject>();
    item->giftId = room_models::idText(values, "id");
    item->name = room_models::text(values, "name");
    item->coin = longLongForKey(values, "coin", 0);
    item->num = longLongForKey(values, "copies", 0);
    item->pacType = room_models::text(values, "allocType");
    item->sIcon = room_models::text(values, "sIcon");
    item->mIcon = room_models::text(values, "mIcon");
    item->bIcon = room_models::text(values, "bIcon");
    return item;
}

void GiftRedPacketObject::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeObject(giftId, "giftId");
    coder.encodeObject(name, "name");
    coder.encodeInt64(coin, "coin");
    coder.encodeInt64(num, "num");
    coder.encodeObject(pacType, "pacType");
    coder.encodeObject(sIcon, "sIcon");
    coder.encodeObject(mIcon, "mIcon");
    coder.encodeObject(bIcon, "bIcon");
}

bool GiftRedPacketObject::initWithCoder(base::KeyedUnarchiver& coder) {
    giftId = coder.decodeObjectOfClass<base::String>("giftId");
    name = coder.decodeObjectOfClass<base::String>("name");
    // Read back unsigned, as stored archives expect.
    coin = static_cast<std::int64_t>(static_cast<std::uint64_t>(coder.decodeInt64("coin")));
    num = static_cast<std::int64_t>(static_cast<std::uint64_t>(coder.decodeInt64("num")));
    pacType = coder.decodeObjectOfClass<base::String>("pacType");
    sIcon = coder.decodeObjectOfClass<base::String>("sIcon");
    mIcon = coder.decodeObjectOfClass<base::String>("mIcon");
    bIcon = coder.decodeObjectOfClass<base::String>("bIcon");
    return !coder.hasFailed();
}

base::ObjectPtr GiftRedPacketObject::copy() const {
    auto other = std::make_shared<GiftRedPacketObject>();
    other->giftId = giftId;
    other->name = name;
    other->coin = coin;
    other->num = num;
    other->sIcon = sIcon;
    other->mIcon = mIcon;
    other->bIcon = bIcon;
    return other;
}
