#pragma once

// A live show in the feed (feed type 0).

#include <cstdint>
#include <memory>

#include "app/FansGroup/Feed/QVFGFeedItem.h"

class QVFGFeedLiveItem : public QVFGFeedItem {
    QV_CLASS(QVFGFeedLiveItem, QVFGFeedItem)
public:
    // The kind's own parse; reached only through QVFGFeedItem::itemWithDic.
    // Without "showing" the show counts as live.
    static std::shared_ptr<QVFGFeedLiveItem> itemWithDic(const base::ObjectPtr& dic);

    std::shared_ptr<base::String> name;        // "nn"
    std::shared_ptr<base::String> city;        // "city"
    std::shared_ptr<base::String> roomID;      // "rid"
    std::uint64_t showTime = 0;                // "st"
    std::uint64_t anchorLevel = 0;             // "al"
    std::shared_ptr<base::String> headUrl;     // "furl"
    std::shared_ptr<base::String> nHeadUrl;    // "nfurl"
    std::shared_ptr<base::String> bigbigCover; // "bcl"
    std::shared_ptr<base::String> bigCover;    // "cl"
    std::shared_ptr<base::String> smallCover;  // "scl"
    std::uint64_t online = 0;                  // "online"
    bool isShowing = false;                    // "showing"
    bool isAn = false;                         // "isAn"
    std::shared_ptr<base::String> linkRoom;    // "link"
    std::shared_ptr<base::String> title;       // "bt"
    std::int64_t roomType = 0;                 // "type"
};
