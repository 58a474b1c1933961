#pragma once

// The group's notice (feed type 7); screens take it out of a page with
// feedsForType(7) and show it in their notice row.

#include <memory>

#include "app/FansGroup/Feed/QVFGFeedItem.h"

class QVFGFeedNoticeItem : public QVFGFeedItem {
    QV_CLASS(QVFGFeedNoticeItem, QVFGFeedItem)
public:
    // The kind's own parse; reached only through QVFGFeedItem::itemWithDic.
    static std::shared_ptr<QVFGFeedNoticeItem> itemWithDic(const base::ObjectPtr& dic);

    std::shared_ptr<base::String> notice; // "content"
};
