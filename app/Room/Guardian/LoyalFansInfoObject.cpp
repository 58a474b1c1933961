#include "app/Room/Guardian/LoyalFansInfoObject.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(LoyalFansInfoObject, QV_PROPERTY(endTime))

std::shared_ptr<LoyalFansInfoObject> LoyalFansInfoObject::initWithDic(const base::ObjectPtr& dictionary) {
    auto made = std::make_shared<LoyalFansInfoObject>();
    made->readBaseFields(dictionary);
    made->endTime = longLongForKey(ModelValueDictionary(dictionary), "endTime", 0);
    return made;
}
