#include "app/Room/Gift/GiftsSectionObject.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(GiftsSectionObject,
                  QV_PROPERTY(sectionId),
                  QV_PROPERTY(sectionName, base::attr::copy),
                  QV_PROPERTY(giftsArray))

GiftsSectionObject::GiftsSectionObject() : giftsArray(base::MutableArray::make()) {}

std::shared_ptr<GiftsSectionObject> GiftsSectionObject::initWithDic(const base::ObjectPtr& dictionary) {
    const ModelValueDictionary values(dictionary);
    if (!values.get()) return nullptr;
    auto section = std::make_shared<GiftsSectionObject>();
    section->sectionId = intForKey(values, "gid", 0);
    section->sectionName = room_models::text(values, "name");
    if (auto ids = room_models::raw<base::Array>(values, "giftIds")) {
        for (const auto& element : *ids) {
            // Only numbers name gifts; texts and the rest are not ids here.
            auto number = std::dynamic_pointer_cast<base::Number>(element);
            if (number) section->giftsArray->addObject(base::String::make(std::to_string(number->longLongValue())));
        }
    }
    return section;
}

void GiftsSectionObject::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeInt64(sectionId, "sectionId");
    coder.encodeObject(sectionName, "sectionName");
    coder.encodeObject(giftsArray, "giftsArray");
}

bool GiftsSectionObject::initWithCoder(base::KeyedUnarchiver& coder) {
    sectionId = coder.decodeInt64("sectionId");
    sectionName = coder.decodeObjectOfClass<base::String>("sectionName");
    giftsArray = base::MutableArray::make();
    if (auto stored = coder.decodeObjectOfClass<base::Array>("giftsArray")) {
        for (const auto& element : *stored) {
            if (std::dynamic_pointer_cast<base::String>(element)) giftsArray->addObject(element);
        }
    }
    return !coder.hasFailed();
}
