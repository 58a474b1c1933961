#include "app/FansGroup/Feed/QVFGCommentItem.h"

#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVFGCommentItem,
                  QV_PROPERTY(cid),
                  QV_PROPERTY(uid),
                  QV_PROPERTY(level),
                  QV_PROPERTY(role),
                  QV_PROPERTY(gender),
                  QV_PROPERTY(name),
                  QV_PROPERTY(avatarURL),
                  QV_PROPERTY(text),
                  QV_PROPERTY(toUid),
                  QV_PROPERTY(toName),
                  QV_PROPERTY(timestamp),
                  QV_PROPERTY(isFirst),
                  QV_PROPERTY(isLast),
                  QV_PROPERTY(isSeeMore),
                  QV_PROPERTY(item))

std::shared_ptr<QVFGCommentItem> QVFGCommentItem::itemWithDic(const base::ObjectPtr& dic) {
    auto dictionary = base::as<base::Dictionary>(dic);
    if (!dictionary) return nullptr;
    const auto& d = *dictionary;
    auto comment = std::make_shared<QVFGCommentItem>();
    comment->cid = stringForKey(d, "id");
    comment->uid = stringForKey(d, "uid");
    comment->level = static_cast<std::uint32_t>(intForKey(d, "ul"));
    comment->role = static_cast<std::uint64_t>(longLongForKey(d, "role"));
    comment->gender = static_cast<std::uint32_t>(intForKey(d, "gender"));
    comment->name = stringForKey(d, "nn");
    comment->avatarURL = stringForKey(d, "furl");
    comment->text = stringForKey(d, "con");
    comment->toUid = stringForKey(d, "tuid");
    comment->toName = stringForKey(d, "tnn");
    comment->timestamp = longLongForKey(d, "tt");
    return comment;
}
