#include "app/FansGroup/Detail/QVFGCommentPage.h"

#include "app/FansGroup/Detail/QVFGDetailPageFields.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVFGCommentPage,
                  QV_PROPERTY(hasNext),
                  QV_PROPERTY(pageNo),
                  QV_PROPERTY(timestamp),
                  QV_PROPERTY(fid),
                  QV_PROPERTY(aid),
                  QV_PROPERTY(pid),
                  QV_PROPERTY(bid),
                  QV_PROPERTY(posterRole),
                  QV_PROPERTY(likeCount),
                  QV_PROPERTY(isLiked),
                  QV_PROPERTY(commentCount),
                  QV_PROPERTY(posterName),
                  QV_PROPERTY(anchorLevel),
                  QV_PROPERTY(postTime),
                  QV_PROPERTY(rewardCount))

std::shared_ptr<QVFGCommentPage> QVFGCommentPage::pageWithDic(const base::ObjectPtr& dic) {
    auto dictionary = base::as<base::Dictionary>(dic);
    if (!dictionary) return nullptr;
    auto page = std::make_shared<QVFGCommentPage>();

    base::ObjectPtr items = dictionary->objectForKey("items");
    std::shared_ptr<base::Array> list = base::as<base::Array>(items);
    if (auto header = base::as<base::Dictionary>(items)) {
        const auto& h = *header;
        page->fid = stringForKey(h, "fid");
        page->aid = stringForKey(h, "aid");
        page->pid = stringForKey(h, "pid");
        page->bid = stringForKey(h, "bid");
        page->posterRole = static_cast<std::uint64_t>(longLongForKey(h, "role"));
        page->likeCount = qvDetailCount(h, "ln");
        page->isLiked = boolForKey(h, "liked");
        page->commentCount = qvDetailCount(h, "cn");
        page->posterName = stringForKey(h, "nn");
        page->anchorLevel = qvDetailCount(h, "al");
        page->postTime = longLongForKey(h, "tt");
        page->rewardCount = qvDetailCount(h, "spNum");
        list = h.objectForKeyAs<base::Array>("cs");
    }
    if (list) {
        page->comments.reserve(list->count());
        for (std::size_t i = 0; i < list->count(); ++i) {
            if (auto comment = QVFGCommentItem::itemWithDic(list->objectAtIndex(i)))
                page->comments.push_back(std::move(comment));
        }
    }

    auto fields = QVFGDetailPageFields::read(*dictionary);
    page->hasNext = fields.hasNext;
    page->pageNo = fields.pageNo;
    page->timestamp = fields.timestamp;
    return page;
}
