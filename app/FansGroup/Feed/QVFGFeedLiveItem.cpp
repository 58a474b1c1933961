#include "app/FansGroup/Feed/QVFGFeedLiveItem.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVFGFeedLiveItem, QV_CLASS_METHOD_AS(itemWithDic, "itemWithDic:"))
QV_FG_FEED_ITEM(QVFGFeedLiveItem, QVFGFeedItem::kTypeLive);

std::shared_ptr<QVFGFeedLiveItem> QVFGFeedLiveItem::itemWithDic(const base::ObjectPtr& dic) {
    auto dictionary = base::as<base::Dictionary>(dic);
    if (!dictionary) return nullptr;
    const auto& d = *dictionary;
    auto item = std::make_shared<QVFGFeedLiveItem>();
    item->name = stringForKey(d, "nn");
    item->city = stringForKey(d, "city");
    item->roomID = stringForKey(d, "rid");
    item->showTime = static_cast<std::uint64_t>(longLongForKey(d, "st"));
    item->anchorLevel = static_cast<std::uint64_t>(longLongForKey(d, "al"));
    item->headUrl = stringForKey(d, "furl");
    item->nHeadUrl = stringForKey(d, "nfurl");
    item->bigbigCover = stringForKey(d, "bcl");
    item->bigCover = stringForKey(d, "cl");
    item->smallCover = stringForKey(d, "scl");
    item->online = static_cast<std::uint64_t>(longLongForKey(d, "online"));
    // A show the server does not mark counts as live.
    item->isShowing = longLongForKey(d, "showing", 1) != 0;
    item->isAn = boolForKey(d, "isAn");
    item->linkRoom = stringForKey(d, "link");
    item->title = stringForKey(d, "bt");
    item->roomType = integerForKey(d, "type");
    return item;
}
