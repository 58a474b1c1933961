#include "app/Tools/UserHomeTownObject.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(UserHomeTownObject, QV_PROPERTY(province), QV_PROPERTY(city), QV_PROPERTY(cityCode))

namespace {

std::shared_ptr<base::String> textAt(const base::Dictionary& dictionary, std::string_view key) {
    return base::as<base::String>(dictionary.objectForKey(key));
}

std::string textOf(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

} // namespace

std::shared_ptr<UserHomeTownObject> UserHomeTownObject::initWithDictionary(
    const std::shared_ptr<const base::Dictionary>& dictionary) {
    auto hometown = std::make_shared<UserHomeTownObject>();
    hometown->setValueFromDictionary(dictionary);
    return hometown;
}

void UserHomeTownObject::setValueFromDictionary(const std::shared_ptr<const base::Dictionary>& dictionary) {
    if (!dictionary) return;
    city = textAt(*dictionary, "city");
    cityCode = textAt(*dictionary, "city_code");
    province = textAt(*dictionary, "province");
}

std::string UserHomeTownObject::transHomeToString() const {
    if (textOf(province).empty() && textOf(city).empty()) return {};
    return textOf(province) + "  " + textOf(city);
}
