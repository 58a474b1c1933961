#include "app/FansGroup/QVCommunityMedalConfigObject.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVCommunityMedalConfigObject,
                  QV_PROPERTY(medalId, base::attr::copy),
                  QV_PROPERTY(url, base::attr::copy),
                  QV_PROPERTY(type),
                  QV_PROPERTY(metaType),
                  QV_CLASS_METHOD(modelCustomPropertyMapper),
                  QV_METHOD(modelCustomTransformFromDictionary))

std::uint64_t QVCommunityMedalConfigObject::kindForRawType(std::int64_t rawType) {
    switch (rawType) {
    case 7:
    case 8:
    case 9: return KindActiveLevel;
    case 10: return KindPicture;
    case 4: return KindPictureAlt;
    default: return KindNone;
    }
}

std::shared_ptr<base::Dictionary> QVCommunityMedalConfigObject::modelCustomPropertyMapper() {
    return base::Dictionary::make({
        {"medalId", base::String::make("medalId")},
        {"metaType", base::String::make("type")},
    });
}

bool QVCommunityMedalConfigObject::modelCustomTransformFromDictionary(
    const std::shared_ptr<base::Dictionary>& dictionary) {
    if (dictionary && dictionary->objectForKey("type")) type = kindForRawType(longLongForKey(dictionary, "type"));
    return true;
}

const std::vector<std::string>& QVCommunityMedalConfigObject::archivedTableClasses() {
    static const std::vector<std::string> classes{"QVCommunityMedalConfigObject"};
    return classes;
}

void QVCommunityMedalConfigObject::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeObject(medalId, "medalId");
    coder.encodeObject(url, "url");
    coder.encodeObject(base::Number::make(static_cast<unsigned long long>(type)), "type");
    coder.encodeInt64(metaType, "metaType");
}

bool QVCommunityMedalConfigObject::initWithCoder(base::KeyedUnarchiver& coder) {
    medalId = coder.decodeObjectOfClass<base::String>("medalId");
    url = coder.decodeObjectOfClass<base::String>("url");
    type = static_cast<std::uint64_t>(coder.decodeInt64("type"));
    metaType = coder.decodeInt64("metaType");
    return !coder.hasFailed();
}
