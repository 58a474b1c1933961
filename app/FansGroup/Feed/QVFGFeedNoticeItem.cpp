#include "app/FansGroup/Feed/QVFGFeedNoticeItem.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVFGFeedNoticeItem, QV_CLASS_METHOD_AS(itemWithDic, "itemWithDic:"))
QV_FG_FEED_ITEM(QVFGFeedNoticeItem, QVFGFeedItem::kTypeNotice);

std::shared_ptr<QVFGFeedNoticeItem> QVFGFeedNoticeItem::itemWithDic(const base::ObjectPtr& dic) {
    auto dictionary = base::as<base::Dictionary>(dic);
    if (!dictionary) return nullptr;
    auto item = std::make_shared<QVFGFeedNoticeItem>();
    item->notice = stringForKey(*dictionary, "content");
    return item;
}
