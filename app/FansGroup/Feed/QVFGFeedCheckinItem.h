#pragma once

// The day's check-in board (feed type 6): the fans who checked in, in rank
// order, at most ten of them.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/FansGroup/Feed/QVFGFeedItem.h"

class QVFGCheckinUser;

class QVFGFeedCheckinItem : public QVFGFeedItem {
    QV_CLASS(QVFGFeedCheckinItem, QVFGFeedItem)
public:
    static constexpr std::size_t kMaxUsers = 10;

    // The kind's own parse; reached only through QVFGFeedItem::itemWithDic.
    // Null when nobody is listed (a board nobody checked in on is no entry).
    static std::shared_ptr<QVFGFeedCheckinItem> itemWithDic(const base::ObjectPtr& dic);

    // The board is full and the viewer ranks below it: the row appends the
    // viewer's own line.
    bool isCurUserNeedShowAppend() const;

    std::uint64_t rank = 0;            // "rank": the viewer's rank of the day
    std::int64_t userCheckTime = 0;    // "uct", milliseconds
    std::uint64_t count = 0;           // "count": fans checked in
    std::shared_ptr<base::String> anchorId; // "aid"
    std::vector<std::shared_ptr<QVFGCheckinUser>> users; // ranks from 1
    bool isToday = false;              // the board's time falls on today
};
