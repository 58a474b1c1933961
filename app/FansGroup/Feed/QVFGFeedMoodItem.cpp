#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"

#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedComments.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVFGFeedMoodItem, QV_CLASS_METHOD_AS(itemWithDic, "itemWithDic:"))
QV_FG_FEED_ITEM(QVFGFeedMoodItem, QVFGFeedItem::kTypeMood);

namespace {
constexpr std::uint64_t kMoodPosterIsAnchor = 4;
} // namespace

std::shared_ptr<QVFGFeedMoodItem> QVFGFeedMoodItem::itemWithDic(const base::ObjectPtr& dic) {
    auto dictionary = base::as<base::Dictionary>(dic);
    if (!dictionary) return nullptr;
    const auto& d = *dictionary;
    auto item = std::make_shared<QVFGFeedMoodItem>();
    item->anchorId = stringForKey(d, "aid");
    item->anchorLevel = static_cast<std::uint32_t>(intForKey(d, "al"));
    item->postUid = stringForKey(d, "pid");
    item->role = static_cast<std::uint64_t>(longLongForKey(d, "role"));
    item->likeCount = static_cast<std::uint64_t>(longLongForKey(d, "ln"));
    item->isLiked = boolForKey(d, "liked");
    item->commentCount = static_cast<std::uint64_t>(longLongForKey(d, "cn"));
    item->rewardCount = static_cast<std::uint64_t>(longLongForKey(d, "spNum"));
    item->name = stringForKey(d, "nn");
    item->avatarURL = stringForKey(d, "furl");

    // The mood comes as a dictionary or as JSON text of one.
    base::ObjectPtr mood = d.objectForKey("content");
    if (auto text = base::as<base::String>(mood)) mood = jsonValueDecoded(text->view());
    if (auto moodDic = base::as<base::Dictionary>(mood)) {
        item->moodId = stringForKey(*moodDic, "id");
        item->text = stringForKey(*moodDic, "desc");
    }
    item->comments = QVFGFeedCommentsFromValue(d.objectForKey("cs"), item, std::nullopt);
    return item;
}

bool QVFGFeedMoodItem::allowReward() const {
    return (role & kMoodPosterIsAnchor) != 0 && fid && !fid->empty();
}
