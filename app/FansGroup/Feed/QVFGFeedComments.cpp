#include "app/FansGroup/Feed/QVFGFeedComments.h"

#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "platform/base/Array.h"

std::vector<std::shared_ptr<QVFGCommentItem>> QVFGFeedCommentsFromValue(const base::ObjectPtr& value,
                                                                        const std::shared_ptr<QVFGFeedItem>& post,
                                                                        std::optional<std::size_t> limit) {
    std::vector<std::shared_ptr<QVFGCommentItem>> comments;
    auto list = base::as<base::Array>(value);
    if (!list) return comments;
    for (std::size_t i = 0; i < list->count(); ++i) {
        auto comment = QVFGCommentItem::itemWithDic(list->objectAtIndex(i));
        if (!comment) continue;
        comment->item = post;
        comments.push_back(std::move(comment));
    }
    if (limit && comments.size() > *limit) comments.resize(*limit);
    if (!comments.empty()) {
        comments.front()->isFirst = true;
        comments.back()->isLast = true;
    }
    return comments;
}
