#include "app/FansGroup/Feed/QVFGFeedCheckinItem.h"

#include "app/FansGroup/Feed/QVFGCheckinUser.h"
#include "app/Tools/Category/DateNSDateExt.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVFGFeedCheckinItem, QV_CLASS_METHOD_AS(itemWithDic, "itemWithDic:"))
QV_FG_FEED_ITEM(QVFGFeedCheckinItem, QVFGFeedItem::kTypeCheckin);

std::shared_ptr<QVFGFeedCheckinItem> QVFGFeedCheckinItem::itemWithDic(const base::ObjectPtr& dic) {
    auto dictionary = base::as<base::Dictionary>(dic);
    if (!dictionary) return nullptr;
    const auto& d = *dictionary;
    auto item = std::make_shared<QVFGFeedCheckinItem>();
    item->rank = static_cast<std::uint32_t>(intForKey(d, "rank"));
    item->count = static_cast<std::uint32_t>(intForKey(d, "count"));
    item->anchorId = stringForKey(d, "aid");
    item->timestamp = longLongForKey(d, "tt");
    item->userCheckTime = longLongForKey(d, "uct");
    if (auto list = d.objectForKeyAs<base::Array>("cis")) {
        for (std::size_t i = 0; i < list->count() && item->users.size() < kMaxUsers; ++i) {
            auto user = QVFGCheckinUser::itemWithDic(list->objectAtIndex(i));
            if (!user) continue;
            user->rank = item->users.size() + 1;
            item->users.push_back(std::move(user));
        }
    }
    if (item->users.empty()) return nullptr;
    item->isToday = DateNSDateExt::isToday(*base::Date::make(static_cast<double>(item->timestamp / 1000)));
    return item;
}

bool QVFGFeedCheckinItem::isCurUserNeedShowAppend() const {
    return users.size() == kMaxUsers && rank > users.size();
}
