#include <cmath>

#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Views/QVLollipopSendControl.h"
#include "app/HomeSource/Feed/QVHomeFeedCells.h"
#include "app/HomeSource/Feed/QVHomeFeedLayout.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

QV_REGISTER_CLASS(QVHomeFeedToolCell)

void QVHomeFeedToolCell::load() { registClass<QVHomeFeedToolCell>(QVHomeFeedLayout::kTypeTool, 1); }

void QVHomeFeedToolCell::buildViews() {
    QVHomeFeedCell::buildViews();
    const double W = screenWidth();
    // No gap above the bar: it closes the post's card.
    auto inner = innerView()->frame();
    inner.origin.y = 0;
    innerView()->setFrame(inner);
    lineView_ = ui::View::create({0, 0, W, 0.5});
    lineView_->setBackgroundColor(ColorQVAdd::colorWithHexString("e8e8e8").value_or(gfx::Color()));
    innerView()->addSubview(lineView_);
    btnView_ = ui::View::create({0, 0, W - 24, 40});
    innerView()->addSubview(btnView_);

    auto weak = weakSelf<QVHomeFeedToolCell>();
    likeBtn_ = makeIconButton();
    likeBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        withDelegate(weak, [](QVHomeFeedCellDelegate& d, QVHomeFeedToolCell& c) { d.cellDidClickLike(c); });
    });
    commentBtn_ = makeIconButton();
    commentBtn_->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color(0, 0, 0, 0.04)), ui::ControlState::Highlighted);
    commentBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        withDelegate(weak, [](QVHomeFeedCellDelegate& d, QVHomeFeedToolCell& c) { d.cellDidClickComment(c); });
    });
    rewardBtn_ = makeIconButton();
    rewardBtn_->setFrame({0, 0, 1, 1});
    rewardControl_ = QVLollipopSendControl::create(rewardBtn_->bounds());
    rewardControl_->setDidChoice([weak](std::uint64_t count, bool isBreak) {
        withDelegate(weak, [count, isBreak](QVHomeFeedCellDelegate& d, QVHomeFeedToolCell& c) {
            d.cellDidClickRewards(c, static_cast<std::size_t>(count), isBreak);
        });
    });
    rewardBtn_->addSubview(rewardControl_);
    for (int i = 0; i < 2; ++i) {
        auto line = ui::ImageView::create(vLineImage());
        line->setUserInteractionEnabled(false);
        separators_.push_back(line);
    }
}

std::shared_ptr<QVFGFeedItem> QVHomeFeedToolCell::post() const {
    return layout() ? base::as<QVFGFeedItem>(layout()->item()) : nullptr;
}

void QVHomeFeedToolCell::setLayout(std::shared_ptr<QVHomeFeedLayout> layout) {
    QVHomeFeedCell::setLayout(std::move(layout));
    auto inner = innerView()->frame();
    inner.origin.y = 0;
    inner.size.height = contentView()->bounds().height();
    innerView()->setFrame(inner);
    auto item = post();
    if (!item) return;
    const double W = screenWidth();
    setIconImage(*likeBtn_, item->isLiked ? "feed_liked" : "feed_like", countText(item->likeCount, "喜欢"));
    setIconImage(*commentBtn_, "feed_comment", countText(item->commentCount, "评论"));
    setIconImage(*rewardBtn_, "feed_support", countText(item->rewardCount, "赞助"));

    const auto placed = btnView_->subviews();
    for (const auto& view : placed) view->removeFromSuperview();
    const double width = std::floor(W / 3 - 2);
    likeBtn_->setFrame({0, 0, width, 40});
    commentBtn_->setFrame({std::floor(W / 3), 0, width, 40});
    rewardBtn_->setFrame({std::floor(2 * W / 3), 0, width, 40});
    rewardControl_->setFrame(rewardBtn_->bounds());
    btnView_->addSubview(likeBtn_);
    btnView_->addSubview(commentBtn_);
    btnView_->addSubview(rewardBtn_);
    separators_[0]->setFrame({commentBtn_->frame().origin.x, 0, 0.5, 40});
    separators_[1]->setFrame({rewardBtn_->frame().origin.x, 0, 0.5, 40});
    for (const auto& line : separators_) btnView_->addSubview(line);
}

void QVHomeFeedToolCell::playLikeAnim() {
    auto item = post();
    if (!item) return;
    setIconImage(*likeBtn_, "feed_liked", countText(item->likeCount, "喜欢"));
    playAnimOnBtn(likeBtn_, false);
}

void QVHomeFeedToolCell::playRewardAnim() {
    auto item = post();
    if (!item) return;
    setIconImage(*rewardBtn_, "btn_icon_lollipop_fg", countText(item->rewardCount, "赞助"));
}
