#include "app/QVCore/VersionUpdateObject.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(VersionUpdateObject,
                  QV_PROPERTY(link, base::attr::copy),
                  QV_PROPERTY(lastVersion, base::attr::copy),
                  QV_PROPERTY(type))

VersionUpdateObject::VersionUpdateObject() : link(base::String::make()), lastVersion(base::String::make()) {}

std::shared_ptr<VersionUpdateObject> VersionUpdateObject::initWithDic(const std::shared_ptr<base::Dictionary>& dic) {
    auto record = std::make_shared<VersionUpdateObject>();
    record->link = stringForKey(dic, "link", base::String::make());
    record->lastVersion = stringForKey(dic, "version", base::String::make());
    record->type = integerForKey(dic, "tactics", 0);
    return record;
}
