#include "app/PersonalPage/UserBirthdayObject.h"

#include <cstdio>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"

namespace {

std::optional<std::int64_t> birthdayField(const base::Dictionary& dictionary, const char* key) {
    auto number = numberForKey(dictionary, key);
    if (!number) return std::nullopt;
    return number->longLongValue();
}

// Each field as the text format reads it: a C int, 0 when missing.
long long birthdayInt(const std::optional<std::int64_t>& value) {
    return static_cast<long long>(static_cast<std::int32_t>(value.value_or(0)));
}

} // namespace

UserBirthdayObject::UserBirthdayObject(const base::ObjectPtr& dictionary) { setValueFromDictionary(dictionary); }

void UserBirthdayObject::setValueFromDictionary(const base::ObjectPtr& dictionary) {
    auto dic = base::as<base::Dictionary>(dictionary);
    if (!dic) return;
    minute = birthdayField(*dic, "minute");
    hour = birthdayField(*dic, "hour");
    day = birthdayField(*dic, "day");
    if (birthdayInt(day) < 1) day = 1;
    month = birthdayField(*dic, "month");
    if (birthdayInt(month) < 1) month = 1;
    year = birthdayField(*dic, "year");
}

std::string UserBirthdayObject::transBirthDayToString() const {
    char text[64];
    std::snprintf(text, sizeof text, "%.4lld-%.2lld-%.2lld", birthdayInt(year), birthdayInt(month), birthdayInt(day));
    return text;
}

std::string UserBirthdayObject::transBirthDayLongToString() const {
    char text[96];
    std::snprintf(text, sizeof text, "%.4lld-%.2lld-%.2lld %.2lld:%.2lld:%.2d", birthdayInt(year), birthdayInt(month),
                  birthdayInt(day), birthdayInt(hour), birthdayInt(minute), 0);
    return text;
}
