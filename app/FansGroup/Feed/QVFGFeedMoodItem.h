#pragma once

// A mood post (feed type 4): a mood given by its id and description.

#include <cstdint>
#include <memory>

#include "app/FansGroup/Feed/QVFGFeedItem.h"

class QVFGFeedMoodItem : public QVFGFeedItem {
    QV_CLASS(QVFGFeedMoodItem, QVFGFeedItem)
public:
    // The kind's own parse; reached only through QVFGFeedItem::itemWithDic.
    // "content" is a dictionary or JSON text of one; every comment stays.
    static std::shared_ptr<QVFGFeedMoodItem> itemWithDic(const base::ObjectPtr& dic);

    // Posted by the anchor (role bit 4) and published (a fid).
    bool allowReward() const;

    std::shared_ptr<base::String> anchorId;   // "aid"
    std::uint64_t anchorLevel = 0;            // "al"
    std::shared_ptr<base::String> postUid;    // "pid"
    std::uint64_t role = 0;                   // "role"
    std::shared_ptr<base::String> name;       // "nn"
    std::shared_ptr<base::String> text;       // the mood's "desc"
    std::shared_ptr<base::String> moodId;     // the mood's "id"
    std::shared_ptr<base::String> avatarURL;  // "furl"; a page puts the anchor's avatar here
    std::shared_ptr<base::String> anchorName; // never read; stays null
};
