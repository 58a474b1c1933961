#include "app/FansGroup/Cells/QVFGToolbarCell.h"

#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Views/QVFGFeedActionView.h"
#include "app/FansGroup/Views/QVLollipopSendControl.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DispatchQueue.h"
#include "platform/ui/Button.h"

QV_REGISTER_CLASS(QVFGToolbarCell)
QV_FG_CELL(QVFGToolbarCell, 8);

namespace {

// Sponsoring is allowed only for the post kinds that answer it.
bool toolbarAllowsReward(const base::ObjectPtr& item) {
    if (auto post = base::as<QVFGFeedNormalItem>(item)) return post->allowReward();
    if (auto mood = base::as<QVFGFeedMoodItem>(item)) return mood->allowReward();
    return false;
}

} // namespace

void QVFGToolbarCell::buildViews() {
    QVFGCell::buildViews();
    auto weak = weakSelf<QVFGToolbarCell>();
    setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    actionView_ = QVFGFeedActionView::create();
    actionView_->setBackgroundColor(gfx::Color::whiteColor());
    contentView()->addSubview(actionView_);
    actionView_->likeButton()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto cell = weak.lock();
        if (!cell) return;
        if (auto screen = cell->delegate()) screen->cellDidClickLike(*cell);
    });
    actionView_->commentButton()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto cell = weak.lock();
        if (!cell) return;
        if (auto screen = cell->delegate()) screen->cellDidClickComment(*cell);
    });
    actionView_->rewardControl()->setDidChoice([weak](std::uint64_t count, bool isBreak) {
        auto cell = weak.lock();
        if (!cell) return;
        if (auto screen = cell->delegate()) screen->cellDidClickRewards(*cell, static_cast<std::size_t>(count), isBreak);
    });
    // No edit menu on the bar.
    removeAllGesturesWithSubViews(*this);
}

void QVFGToolbarCell::fitToBar() {
    auto inner = innerView()->frame();
    inner.size.height = actionView_->frame().height();
    innerView()->setFrame(inner);
    auto content = contentView()->frame();
    content.size.height = inner.height();
    contentView()->setFrame(content);
}

void QVFGToolbarCell::layoutSubviews() {
    QVFGCell::layoutSubviews();
    if (actionView_) fitToBar();
}

void QVFGToolbarCell::setLayout(std::shared_ptr<QVFGLayout> layout) {
    QVFGCell::setLayout(layout);
    fitToBar();
    // The table may size the row after this; the bar's height wins again.
    auto self = std::static_pointer_cast<QVFGToolbarCell>(shared_from_this());
    base::DispatchQueue::main().after(std::chrono::milliseconds(500), [self] { self->fitToBar(); });
    if (!layout) return;
    auto post = base::as<QVFGFeedItem>(layout->item());
    if (!post) return;
    actionView_->setIsLike(post->isLiked);
    actionView_->setLikeCount(post->likeCount);
    actionView_->setCommentCount(post->commentCount);
    actionView_->setRewardCount(post->rewardCount);
    actionView_->setAllowReward(toolbarAllowsReward(layout->item()));
}
