#include "app/LiveHouse/Activity/QVActivityObject.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

QV_REGISTER_CLASS(QVActivityObject,
                  QV_PROPERTY(imageUrl, base::attr::copy),
                  QV_PROPERTY(name, base::attr::copy),
                  QV_PROPERTY(startTime),
                  QV_PROPERTY(endTime),
                  QV_PROPERTY(webUrl),
                  QV_PROPERTY(type),
                  QV_CLASS_METHOD(modelCustomPropertyMapper),
                  QV_METHOD(modelCustomTransformFromDictionary))

std::shared_ptr<base::Dictionary> QVActivityObject::modelCustomPropertyMapper() {
    return base::Dictionary::make({{"imageUrl", base::String::make("midUrl")},
                                   {"name", base::String::make("name")},
                                   {"startTime", base::String::make("start")},
                                   {"endTime", base::String::make("end")},
                                   {"webUrl", base::String::make("link")},
                                   {"type", base::String::make("adPattern")}});
}

bool QVActivityObject::modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary) {
    if (webUrl || !dictionary) return true;
    if (auto link = dictionary->objectForKeyAs<base::String>("link"))
        webUrl = base::URL::URLWithString(stringByTrim(link->utf8()));
    return true;
}
