#include "app/FansGroup/Wall/QVFGWallList.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "app/FansGroup/Checkin/QVFGFdCheckinRankItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGFeedNoticeItem.h"
#include "app/FansGroup/Feed/QVFGFeedPage.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

std::string wallKey(const std::shared_ptr<QVFGFeedItem>& item) {
    return (item->bid ? item->bid->utf8() : std::string()) + "-" + std::to_string(item->type);
}

void sortNewestFirst(std::vector<std::shared_ptr<QVFGFeedItem>>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->timestamp > b->timestamp; });
}

} // namespace

std::uint64_t QVFGWallList::firstRowType(const std::shared_ptr<QVFGLayoutGroup>& group) {
    auto first = group ? group->firstLayout() : nullptr;
    return first ? first->type() : 0;
}

std::shared_ptr<QVFGLayoutGroup> QVFGWallList::singleRowGroup(std::uint64_t type, base::ObjectPtr item) {
    auto group = std::make_shared<QVFGLayoutGroup>();
    if (auto layout = QVFGLayout::layoutWithType(type, QVFGLayout::kStyleList, std::move(item)))
        group->layouts().push_back(std::move(layout));
    return group;
}

base::ObjectPtr QVFGWallList::checkinItem(bool checked, const std::string& count) {
    auto dic = base::MutableDictionary::make();
    dic->setObjectForKey(base::Number::make(checked), "isChecked");
    dic->setObjectForKey(base::String::make(count), "checkedCount");
    return dic;
}

void QVFGWallList::addDefaultCell(Groups& groups, const std::shared_ptr<base::String>& notice, bool noticeHasClosed,
                                  bool checkedIn, const LocalPosts& fakeItems) {
    if (notice && !notice->utf8().empty() && !noticeHasClosed)
        groups.push_back(singleRowGroup(QVFGLayout::kTypeNotice, notice));
    groups.push_back(singleRowGroup(QVFGLayout::kTypeCheckinSingle, checkinItem(checkedIn, "")));
    for (const auto& local : fakeItems)
        if (local && local->sendStatus == QVFGFeedItem::kSendFailed)
            groups.push_back(singleRowGroup(QVFGLayout::kTypeRetry, local));
    groups.push_back(singleRowGroup(QVFGLayout::kTypeLoadMore, base::Number::make(std::uint64_t{1})));
}

bool QVFGWallList::setLoadingState(Groups& groups, std::uint64_t state) {
    if (groups.empty() || firstRowType(groups.back()) != QVFGLayout::kTypeLoadMore) return false;
    groups.back() = singleRowGroup(QVFGLayout::kTypeLoadMore, base::Number::make(state));
    return true;
}

std::optional<std::size_t> QVFGWallList::refreshCheckinSingle(Groups& groups, bool checkedIn) {
    std::shared_ptr<QVFGFdCheckinRankItem> rank;
    std::optional<std::size_t> single;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto type = firstRowType(groups[i]);
        if (type == QVFGLayout::kTypeCheckinRank) {
            if (auto item = std::dynamic_pointer_cast<QVFGFdCheckinRankItem>(groups[i]->firstLayout()->item()))
                rank = item;
        } else if (type == QVFGLayout::kTypeCheckinSingle) {
            single = i;
        }
    }
    if (!single) return std::nullopt;
    // Without a rank row the record's own standing holds (a viewer who
    // checked in is never shown as not checked in).
    auto item = rank ? checkinItem(rank->dRank != 0, std::to_string(rank->mCount)) : checkinItem(checkedIn, "0");
    groups[*single] = singleRowGroup(QVFGLayout::kTypeCheckinSingle, std::move(item));
    return single;
}

std::shared_ptr<QVFGLayout> QVFGWallList::layoutForIndexPath(const Groups& groups, long section, long row) {
    if (section < 0 || row < 0 || static_cast<std::size_t>(section) >= groups.size()) return nullptr;
    const auto& group = groups[static_cast<std::size_t>(section)];
    if (!group || static_cast<std::size_t>(row) >= group->layouts().size()) return nullptr;
    return group->layouts()[static_cast<std::size_t>(row)];
}

namespace {

long lastOfFirstRun(const QVFGWallList::Groups& groups, bool (*inRun)(std::uint64_t)) {
    long found = -1;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (inRun(QVFGWallList::firstRowType(groups[i]))) {
            found = static_cast<long>(i);
        } else if (found >= 0) {
            break;
        }
    }
    return found;
}

} // namespace

long QVFGWallList::getCheckinRankIndex(const Groups& groups) {
    return lastOfFirstRun(groups, [](std::uint64_t type) { return type == QVFGLayout::kTypeCheckinRank; });
}

long QVFGWallList::getFirstInsertIndex(const Groups& groups) {
    return lastOfFirstRun(groups, [](std::uint64_t type) {
        return type == QVFGLayout::kTypeCheckinSingle || type == QVFGLayout::kTypeRetry;
    });
}

std::optional<std::size_t> QVFGWallList::indexOfRowType(const Groups& groups, std::uint64_t type,
                                                        const base::ObjectPtr& item) {
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (firstRowType(groups[i]) != type) continue;
        if (item && groups[i]->firstLayout()->item() != item) continue;
        return i;
    }
    return std::nullopt;
}

QVFGWallList::MergeResult QVFGWallList::merge(MergeInput in) {
    MergeResult out;
    out.groups = std::move(in.groups);
    out.lastRealItem = std::move(in.lastRealItem);
    out.notice = std::move(in.notice);
    out.fakeItems = std::move(in.fakeItems);
    if (in.refresh) {
        out.lastRealItem = nullptr;
        std::erase_if(out.fakeItems,
                      [](const auto& local) { return !local || local->sendStatus == QVFGFeedItem::kSendSucceeded; });
    }

    out.page = QVFGFeedPage::pageWithDic(in.reply, in.enterInfo, in.viewer);
    if (!out.page) return out;

    // The notice leaves the posts; a refresh keeps its text.
    std::shared_ptr<QVFGFeedItem> noticeItem;
    std::vector<std::shared_ptr<QVFGFeedItem>> feeds;
    for (const auto& feed : out.page->feeds) {
        if (feed->type == QVFGFeedItem::kTypeNotice) {
            if (!noticeItem) noticeItem = feed;
        } else {
            feeds.push_back(feed);
        }
    }
    out.page->feeds = feeds;
    if (in.refresh) {
        auto notice = std::dynamic_pointer_cast<QVFGFeedNoticeItem>(noticeItem);
        out.notice = notice ? notice->notice : nullptr;
        out.groups.clear();
    }
    if (out.groups.empty()) addDefaultCell(out.groups, out.notice, in.noticeHasClosed, in.checkedIn, out.fakeItems);

    auto working = feeds;
    sortNewestFirst(working);

    // A local post the page already holds was sent: the server's copy shows.
    std::map<std::string, std::vector<std::shared_ptr<QVFGFeedNormalItem>>> byKey;
    for (const auto& local : out.fakeItems) byKey[wallKey(local)].push_back(local);
    for (const auto& post : working) {
        auto found = byKey.find(wallKey(post));
        if (found == byKey.end()) continue;
        for (const auto& local : found->second) {
            std::erase(out.fakeItems, local);
            out.sentCopies.push_back(local);
        }
        byKey.erase(found);
    }

    auto lastPost = working.empty() ? nullptr : working.back();
    if (!out.fakeItems.empty()) {
        const std::int64_t upper = out.lastRealItem && out.lastRealItem->timestamp != 0
                                       ? out.lastRealItem->timestamp
                                       : std::numeric_limits<std::int64_t>::max();
        const std::int64_t lower = out.page->hasNext && lastPost ? lastPost->timestamp : 0;
        // Every local post whose own time lies in this page's window joins it,
        // so none waits for a window that never comes.
        LocalPosts later;
        for (const auto& local : out.fakeItems) {
            if (local->timestamp > lower && local->timestamp < upper) working.push_back(local);
            else later.push_back(local);
        }
        out.fakeItems = std::move(later);
        sortNewestFirst(working);
    }
    out.lastRealItem = lastPost;

    for (const auto& post : working) {
        auto group = QVFGLayoutGroup::initWithItem(post, QVFGLayout::kStyleList, in.enterInfo);
        if (!group || group->layouts().empty()) continue;
        out.groups.insert(out.groups.empty() ? out.groups.end() : out.groups.end() - 1, std::move(group));
    }

    refreshCheckinSingle(out.groups, in.checkedIn);
    out.lastFeedId = feeds.empty() ? nullptr : feeds.back()->fid;
    setLoadingState(out.groups, out.page->hasNext ? 1 : 0);
    return out;
}
