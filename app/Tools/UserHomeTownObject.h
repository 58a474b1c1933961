#pragma once

#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class String;
} // namespace base

// A hometown: a city with its code and its province. The hometown table of
// ToolsHelper makes these from the bundled province list; the profile screens
// choose one.
class UserHomeTownObject : public base::Object {
    QV_CLASS(UserHomeTownObject, base::Object)

    std::shared_ptr<base::String> province;
    std::shared_ptr<base::String> city;
    std::shared_ptr<base::String> cityCode;

    UserHomeTownObject() = default;
    // Reads "province", "city" and "city_code" as setValueFromDictionary does.
    static std::shared_ptr<UserHomeTownObject> initWithDictionary(const std::shared_ptr<const base::Dictionary>& dictionary);
    // Texts under "province", "city" and "city_code"; anything else leaves nothing.
    void setValueFromDictionary(const std::shared_ptr<const base::Dictionary>& dictionary);
    // "province  city" (two spaces); "" when both are empty.
    std::string transHomeToString() const;
};
