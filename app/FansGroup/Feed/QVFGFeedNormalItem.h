#pragma once

// A photo/text post (feed type 1). Also made locally by the publish queue
// for a post still being sent (isFake, sendingId, sendStatus, empty fid).

#include <cstdint>
#include <memory>
#include <vector>

#include "app/FansGroup/Feed/QVFGFeedItem.h"

class QVFGPhotoItem;

class QVFGFeedNormalItem : public QVFGFeedItem {
    QV_CLASS(QVFGFeedNormalItem, QVFGFeedItem)
public:
    // The kind's own parse; reached only through QVFGFeedItem::itemWithDic.
    // Keeps the first 3 comments of "cs" (the first marked isFirst, the
    // last isLast).
    static std::shared_ptr<QVFGFeedNormalItem> itemWithDic(const base::ObjectPtr& dic);

    // Posted by the anchor (role bit 4) and published (a fid).
    bool allowReward() const;

    std::shared_ptr<base::String> anchorId;      // "aid"
    std::uint64_t anchorLevel = 0;               // "al"
    std::shared_ptr<base::String> postUid;       // "pid": who posted
    std::uint64_t role = 0;                      // "role": 2 admin, 4 anchor, 8 super fan, 16
    std::shared_ptr<base::String> name;          // "nn"
    std::shared_ptr<base::String> text;          // "content"
    std::vector<std::shared_ptr<QVFGPhotoItem>> photos; // "pics"
    std::shared_ptr<base::String> anchorName;    // "ann"
    std::shared_ptr<base::String> avatarURL;     // "furl": the poster's avatar
    bool isShowing = false;                      // "showing"
    std::uint64_t showTime = 0;                  // "showT"
    std::shared_ptr<base::String> linkFansGroup; // "linkF"
    std::shared_ptr<base::String> linkRoom;      // "linkR"
    std::int64_t attented = 0;                   // "atted": the viewer follows the anchor
    std::uint64_t fansCount = 0;                 // "fnum"
};
