#include "app/Room/Gift/GiftSegmentInfo.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(GiftSegmentInfo,
                  QV_PROPERTY(number),
                  QV_PROPERTY(name, base::attr::copy),
                  QV_PROPERTY(isSelected))

std::shared_ptr<GiftSegmentInfo> GiftSegmentInfo::initWithDic(const base::ObjectPtr& dictionary) {
    const ModelValueDictionary values(dictionary);
    if (!values.get()) return nullptr;
    auto segment = std::make_shared<GiftSegmentInfo>();
    segment->number = intForKey(values, "num", 0);
    segment->name = room_models::text(values, "name");
    return segment;
}

std::shared_ptr<GiftSegmentInfo> GiftSegmentInfo::initWithName(std::string_view name, std::int64_t number) {
    auto segment = std::make_shared<GiftSegmentInfo>();
    segment->name = base::String::make(name);
    segment->number = number;
    return segment;
}

void GiftSegmentInfo::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeInt64(number, "number");
    coder.encodeObject(name, "name");
}

bool GiftSegmentInfo::initWithCoder(base::KeyedUnarchiver& coder) {
    number = coder.decodeInt64("number");
    name = coder.decodeObjectOfClass<base::String>("name");
    return !coder.hasFailed();
}
