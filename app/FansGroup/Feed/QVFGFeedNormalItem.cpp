#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"

#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedComments.h"
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVFGFeedNormalItem, QV_CLASS_METHOD_AS(itemWithDic, "itemWithDic:"))
QV_FG_FEED_ITEM(QVFGFeedNormalItem, QVFGFeedItem::kTypeNormal);

namespace {
// A post shows at most this many comments under it; the see-all row covers the rest.
constexpr std::size_t kShownComments = 3;
constexpr std::uint64_t kNormalPosterIsAnchor = 4;
} // namespace

std::shared_ptr<QVFGFeedNormalItem> QVFGFeedNormalItem::itemWithDic(const base::ObjectPtr& dic) {
    auto dictionary = base::as<base::Dictionary>(dic);
    if (!dictionary) return nullptr;
    const auto& d = *dictionary;
    auto item = std::make_shared<QVFGFeedNormalItem>();
    item->anchorId = stringForKey(d, "aid");
    item->anchorLevel = static_cast<std::uint32_t>(intForKey(d, "al"));
    item->postUid = stringForKey(d, "pid");
    item->role = static_cast<std::uint64_t>(longLongForKey(d, "role"));
    item->name = stringForKey(d, "nn");
    item->text = stringForKey(d, "content");
    item->anchorName = stringForKey(d, "ann");
    item->avatarURL = stringForKey(d, "furl");
    item->isShowing = boolForKey(d, "showing");
    item->showTime = static_cast<std::uint64_t>(longLongForKey(d, "showT"));
    item->linkFansGroup = stringForKey(d, "linkF");
    item->linkRoom = stringForKey(d, "linkR");
    item->attented = intForKey(d, "atted");
    item->fansCount = static_cast<std::uint64_t>(longLongForKey(d, "fnum"));
    item->likeCount = static_cast<std::uint64_t>(longLongForKey(d, "ln"));
    item->isLiked = boolForKey(d, "liked");
    item->commentCount = static_cast<std::uint64_t>(longLongForKey(d, "cn"));
    item->rewardCount = static_cast<std::uint64_t>(longLongForKey(d, "spNum"));
    item->comments = QVFGFeedCommentsFromValue(d.objectForKey("cs"), item, kShownComments);
    if (auto pictures = d.objectForKeyAs<base::Array>("pics")) {
        for (std::size_t i = 0; i < pictures->count(); ++i) {
            if (auto photo = QVFGPhotoItem::itemWithDic(pictures->objectAtIndex(i)))
                item->photos.push_back(std::move(photo));
        }
    }
    return item;
}

bool QVFGFeedNormalItem::allowReward() const {
    return (role & kNormalPosterIsAnchor) != 0 && fid && !fid->empty();
}
