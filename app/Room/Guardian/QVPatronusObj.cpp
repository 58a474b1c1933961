#include "app/Room/Guardian/QVPatronusObj.h"

#include "app/Room/Guardian/LoyalFansInfoObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"

QV_REGISTER_CLASS(QVPatronusObj, QV_PROPERTY(timeStamp), QV_PROPERTY(price))

std::shared_ptr<QVPatronusObj> QVPatronusObj::initWithDic(const base::ObjectPtr& dictionary) {
    auto made = std::make_shared<QVPatronusObj>();
    ModelValueDictionary d(dictionary);
    if (auto dict = base::as<base::Dictionary>(dictionary)) {
        if (auto items = base::as<base::Array>(dict->objectForKey("items"))) {
            for (std::size_t i = 0; i < items->count(); ++i) {
                auto item = items->objectAtIndex(i);
                if (base::as<base::Dictionary>(item)) made->patronusArray.push_back(LoyalFansInfoObject::initWithDic(item));
            }
        }
    }
    made->timeStamp = longLongForKey(d, "timestamp", 0);
    made->price = longLongForKey(d, "price", 0);
    return made;
}
