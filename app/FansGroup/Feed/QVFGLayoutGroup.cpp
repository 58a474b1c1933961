#include "app/FansGroup/Feed/QVFGLayoutGroup.h"

#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "platform/base/String.h"

namespace {

constexpr std::uint64_t kAnchorRole = 4;

std::uint64_t posterRole(const QVFGFeedItem& item) {
    if (const auto* normal = dynamic_cast<const QVFGFeedNormalItem*>(&item)) return normal->role;
    if (const auto* mood = dynamic_cast<const QVFGFeedMoodItem*>(&item)) return mood->role;
    return 0;
}

bool isPost(const QVFGFeedItem& item) {
    return dynamic_cast<const QVFGFeedNormalItem*>(&item) || dynamic_cast<const QVFGFeedMoodItem*>(&item);
}

// The main row of the item: its row type from the feed type, or null.
std::shared_ptr<QVFGLayout> mainLayout(const std::shared_ptr<QVFGFeedItem>& item, std::uint64_t style) {
    if (!item) return nullptr;
    const std::uint64_t rowType = QVFGLayout::layoutTypeFromFeedType(item->type);
    if (rowType == 0) return nullptr;
    return QVFGLayout::layoutWithType(rowType, style, item);
}

} // namespace

std::shared_ptr<QVFGLayoutGroup> QVFGLayoutGroup::initWithItem(const std::shared_ptr<QVFGFeedItem>& item,
                                                               std::uint64_t style,
                                                               const std::shared_ptr<QVFGEnterInfo>& enterInfo) {
    auto main = mainLayout(item, style);
    if (!main) return nullptr;
    auto group = std::make_shared<QVFGLayoutGroup>();
    group->layouts_.push_back(main);
    if (style != QVFGLayout::kStyleList) {
        if ((posterRole(*item) & kAnchorRole) && item->fid && !item->fid->utf8().empty())
            group->layouts_.push_back(QVFGLayout::layoutWithType(QVFGLayout::kTypeRewardRank, QVFGLayout::kStyleDetail, item));
    } else {
        const auto& rank = item->rewardRank();
        if (rank && !rank->empty())
            group->layouts_.push_back(
                QVFGLayout::layoutWithType(QVFGLayout::kTypeRewardLabel, QVFGLayout::kStyleDetail, item));
        std::size_t held = 0;
        if (item->comments) {
            held = item->comments->size();
            for (const auto& comment : *item->comments)
                if (auto row = layoutForComment(comment, QVFGLayout::kStyleList, enterInfo)) group->layouts_.push_back(row);
        }
        if (held < item->commentCount) {
            auto seeMore = std::make_shared<QVFGCommentItem>();
            seeMore->item = item;
            seeMore->isSeeMore = true;
            group->layouts_.push_back(QVFGLayout::layoutWithType(QVFGLayout::kTypeComment, QVFGLayout::kStyleList, seeMore));
        }
        if (isPost(*item))
            group->layouts_.push_back(QVFGLayout::layoutWithType(QVFGLayout::kTypeToolbar, QVFGLayout::kStyleList, item));
    }
    group->refreshActions(enterInfo);
    return group;
}

std::shared_ptr<QVFGLayout> QVFGLayoutGroup::firstLayout() const {
    return layouts_.empty() ? nullptr : layouts_.front();
}

void QVFGLayoutGroup::refreshActions(const std::shared_ptr<QVFGEnterInfo>& enterInfo) {
    for (const auto& layout : layouts_)
        if (layout) layout->doRefreshActions(enterInfo);
}

std::uint64_t QVFGLayoutGroup::layoutTypeFromFeedType(std::uint64_t feedType) {
    return QVFGLayout::layoutTypeFromFeedType(feedType);
}

std::shared_ptr<QVFGLayout> QVFGLayoutGroup::layoutForFeed(const std::shared_ptr<QVFGFeedItem>& item,
                                                           std::uint64_t style,
                                                           const std::shared_ptr<QVFGEnterInfo>& enterInfo) {
    // The group's first row without building its comment rows (and without
    // touching the item, which other threads may read).
    auto main = mainLayout(item, style);
    if (main) main->doRefreshActions(enterInfo);
    return main;
}

std::shared_ptr<QVFGLayout> QVFGLayoutGroup::layoutForComment(const std::shared_ptr<QVFGCommentItem>& comment,
                                                              std::uint64_t style,
                                                              const std::shared_ptr<QVFGEnterInfo>& enterInfo) {
    if (!comment) return nullptr;
    auto layout = QVFGLayout::layoutWithType(QVFGLayout::kTypeComment, style, comment);
    layout->doRefreshActions(enterInfo);
    return layout;
}
