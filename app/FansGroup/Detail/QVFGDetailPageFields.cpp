#include "app/FansGroup/Detail/QVFGDetailPageFields.h"

#include "app/FansGroup/Feed/QVFGFeedPage.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

QVFGDetailPageFields QVFGDetailPageFields::read(const base::Dictionary& dic) {
    QVFGDetailPageFields fields;
    fields.hasNext = qvFGPageFlag(dic.objectForKey("hasNext"));
    fields.pageNo = qvDetailCount(dic, "pageNo");
    fields.timestamp = longLongForKey(dic, "timestamp");
    return fields;
}

std::uint64_t qvDetailCount(const base::Dictionary& dic, const char* key) {
    std::int64_t value = longLongForKey(dic, key);
    return value > 0 ? static_cast<std::uint64_t>(value) : 0;
}
