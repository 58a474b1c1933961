#include "app/FansGroup/Detail/QVFGDetailPageFields.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

// "true" in any case, or a number whose boolean value is YES.
bool pageFlag(const base::ObjectPtr& value) {
    if (auto text = base::as<base::String>(value)) {
        std::string lower = text->utf8();
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return lower == "true";
    }
    if (auto number = base::as<base::Number>(value)) return number->doubleValue() != 0;
    return false;
}

} // namespace

QVFGDetailPageFields QVFGDetailPageFields::read(const base::Dictionary& dic) {
    QVFGDetailPageFields fields;
    fields.hasNext = pageFlag(dic.objectForKey("hasNext"));
    fields.pageNo = qvDetailCount(dic, "pageNo");
    fields.timestamp = longLongForKey(dic, "timestamp");
    return fields;
}

std::uint64_t qvDetailCount(const base::Dictionary& dic, const char* key) {
    std::int64_t value = longLongForKey(dic, key);
    return value > 0 ? static_cast<std::uint64_t>(value) : 0;
}
