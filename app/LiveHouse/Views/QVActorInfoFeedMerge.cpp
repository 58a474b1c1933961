#include "app/LiveHouse/Views/QVActorInfoFeedMerge.h"

#include <algorithm>
#include <limits>
#include <map>

#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGFeedNoticeItem.h"
#include "app/FansGroup/Feed/QVFGFeedPage.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

void newestFirst(std::vector<std::shared_ptr<QVFGFeedItem>>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a->timestamp > b->timestamp; });
}

} // namespace

std::string QVActorInfoFeedMerge::mergeKey(const QVFGFeedItem& item) {
    return (item.bid ? item.bid->utf8() : std::string("(null)")) + "-" + std::to_string(item.type);
}

std::shared_ptr<QVFGLayoutGroup> QVActorInfoFeedMerge::singleRowGroup(std::uint64_t rowType, base::ObjectPtr item) {
    auto group = std::make_shared<QVFGLayoutGroup>();
    if (auto layout = QVFGLayout::layoutWithType(rowType, QVFGLayout::kStyleList, std::move(item)))
        group->layouts().push_back(layout);
    return group;
}

std::uint64_t QVActorInfoFeedMerge::groupType(const QVFGLayoutGroup& group) {
    auto first = group.firstLayout();
    return first ? first->type() : 0;
}

std::vector<std::shared_ptr<QVFGLayoutGroup>> QVActorInfoFeedMerge::defaultGroups(
    const std::optional<std::string>& notice, bool noticeHasClosed,
    const std::vector<std::shared_ptr<QVFGFeedNormalItem>>& fakeItems) {
    std::vector<std::shared_ptr<QVFGLayoutGroup>> groups;
    if (notice && !notice->empty() && !noticeHasClosed)
        groups.push_back(singleRowGroup(QVFGLayout::kTypeNotice, base::String::make(*notice)));
    for (const auto& fake : fakeItems)
        if (fake->sendStatus == QVFGFeedItem::kSendFailed) groups.push_back(singleRowGroup(QVFGLayout::kTypeRetry, fake));
    groups.push_back(singleRowGroup(QVFGLayout::kTypeLoadMore, base::Number::make(static_cast<std::uint64_t>(kLoading))));
    return groups;
}

QVActorInfoFeedMergeOutput QVActorInfoFeedMerge::merge(QVActorInfoFeedMergeInput input) {
    QVActorInfoFeedMergeOutput out;
    out.fakeItems = std::move(input.fakeItems);
    out.lastRealItem = input.loadMore ? input.lastRealItem : nullptr;
    out.notice = input.notice;
    if (!input.loadMore)
        std::erase_if(out.fakeItems, [](const auto& fake) { return fake->sendStatus == QVFGFeedItem::kSendSucceeded; });

    auto page = QVFGFeedPage::pageWithDic(input.reply, input.enterInfo, input.viewer);
    std::vector<std::shared_ptr<QVFGFeedItem>> feeds = page ? page->feeds : std::vector<std::shared_ptr<QVFGFeedItem>>{};
    out.hasNext = page && page->hasNext;
    out.pageNo = page ? page->pageNo : 0;

    // Notices leave the posts; the first one is the group's notice.
    std::shared_ptr<QVFGFeedNoticeItem> noticeItem;
    std::erase_if(feeds, [&](const std::shared_ptr<QVFGFeedItem>& item) {
        if (item->type != QVFGFeedItem::kTypeNotice) return false;
        if (!noticeItem) noticeItem = std::dynamic_pointer_cast<QVFGFeedNoticeItem>(item);
        return true;
    });
    out.groups = input.loadMore ? std::move(input.groups) : std::vector<std::shared_ptr<QVFGLayoutGroup>>{};
    if (!input.loadMore)
        out.notice = noticeItem && noticeItem->notice ? std::optional<std::string>(noticeItem->notice->utf8())
                                                      : std::nullopt;
    if (out.groups.empty()) out.groups = defaultGroups(out.notice, input.noticeHasClosed, out.fakeItems);
    // The load-more section is always last; a fresh one replaces it (the
    // shown one may still be read on the main thread).
    if (!out.groups.empty() && groupType(*out.groups.back()) == QVFGLayout::kTypeLoadMore) out.groups.pop_back();

    std::vector<std::shared_ptr<QVFGFeedItem>> posts = feeds;
    newestFirst(posts);

    // Local posts the server lists now leave the queue.
    std::map<std::string, std::shared_ptr<QVFGFeedNormalItem>> byKey;
    for (const auto& fake : out.fakeItems) byKey[mergeKey(*fake)] = fake;
    for (const auto& item : posts) {
        auto found = byKey.find(mergeKey(*item));
        if (found == byKey.end() || !found->second->bid) continue;
        auto fake = found->second;
        std::erase(out.fakeItems, fake);
        out.publishedFakes.push_back(fake);
        byKey.erase(found);
    }

    // Every waiting local post whose time falls in this page's window joins
    // it: newer than the page's oldest post (or any age on the last page),
    // not newer than the previous page's oldest.
    std::shared_ptr<QVFGFeedItem> oldest = posts.empty() ? nullptr : posts.back();
    const std::int64_t newer = out.lastRealItem ? out.lastRealItem->timestamp : std::numeric_limits<std::int64_t>::max();
    const std::int64_t older = out.hasNext ? (oldest ? oldest->timestamp : newer) : std::numeric_limits<std::int64_t>::min();
    bool moved = false;
    std::erase_if(out.fakeItems, [&](const std::shared_ptr<QVFGFeedNormalItem>& fake) {
        if (fake->timestamp > older && fake->timestamp <= newer) {
            posts.push_back(fake);
            moved = true;
            return true;
        }
        return false;
    });
    if (moved) newestFirst(posts);
    if (oldest) out.lastRealItem = oldest;

    for (const auto& item : posts)
        if (auto group = QVFGLayoutGroup::initWithItem(item, QVFGLayout::kStyleList, input.enterInfo);
            group && !group->layouts().empty())
            out.groups.push_back(group);

    if (!feeds.empty() && feeds.back()->fid) out.lastFeedId = feeds.back()->fid->utf8();
    out.groups.push_back(singleRowGroup(QVFGLayout::kTypeLoadMore,
                                        base::Number::make(static_cast<std::uint64_t>(out.hasNext ? kLoading : kNoMore))));
    return out;
}

QVActorInfoFeedMerge::PictureRows QVActorInfoFeedMerge::pictureRows(std::size_t pictures, bool noMore) {
    PictureRows rows;
    if (noMore && pictures == 0) {
        rows.rows = 1;
        rows.placeholder = true;
        return rows;
    }
    rows.pictureRows = noMore ? (pictures + 2) / 3 : pictures / 3;
    rows.rows = rows.pictureRows + 1;
    return rows;
}
