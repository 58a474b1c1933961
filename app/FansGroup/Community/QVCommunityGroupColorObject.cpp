#include "app/FansGroup/Community/QVCommunityGroupColorObject.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVCommunityGroupColorObject,
                  QV_PROPERTY(colorDic),
                  QV_PROPERTY(currentId),
                  QV_CLASS_METHOD(modelCustomPropertyMapper),
                  QV_CLASS_METHOD(modelPropertyBlacklist),
                  QV_METHOD(modelCustomTransformFromDictionary))

std::shared_ptr<base::Dictionary> QVCommunityGroupColorObject::modelCustomPropertyMapper() {
    return base::Dictionary::make({{"currentId", base::String::make("cur")}});
}

std::shared_ptr<base::Array> QVCommunityGroupColorObject::modelPropertyBlacklist() {
    return base::Array::make({base::String::make("colorDic")});
}

bool QVCommunityGroupColorObject::modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary) {
    colorDic = base::MutableDictionary::make();
    auto list = qv_objectForKey<base::Array>(ModelValueDictionary(dictionary), "color");
    if (!list) return true;
    for (const auto& element : *list) {
        const ModelValueDictionary values(element);
        auto id = numberForKey(values, "id");
        auto colour = qv_objectForKey<base::String>(values, "color");
        if (!id || !colour || colour->utf8().empty()) continue;
        colorDic->setObjectForKey(colour, base::String::make(std::to_string(id->longLongValue())));
    }
    return true;
}

std::shared_ptr<base::String> QVCommunityGroupColorObject::getCurrentColor() const {
    if (!colorDic) return nullptr;
    return std::dynamic_pointer_cast<base::String>(colorDic->objectForKey(std::to_string(currentId)));
}
