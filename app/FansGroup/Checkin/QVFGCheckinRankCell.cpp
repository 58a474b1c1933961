#include "app/FansGroup/Checkin/QVFGCheckinRankCell.h"

#include <string>

#include "app/FansGroup/Checkin/QVFGCheckinUserRank.h"
#include "app/FansGroup/Checkin/QVFGFdCheckinRankItem.h"
#include "app/FansGroup/Checkin/QVPresentTabView.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "platform/base/ClassRegistration.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVFGCheckinRankCell)
QV_FG_CELL(QVFGCheckinRankCell, 4);

namespace {

constexpr double kPreviewHeight = 359;

std::vector<base::ObjectPtr> rowsOf(const std::vector<std::shared_ptr<QVFGCheckinUserRank>>& users) {
    return {users.begin(), users.end()};
}

} // namespace

std::string QVFGCheckinRankCell::bubbleText(std::int64_t monthRank) {
    return monthRank < 1000 ? "第" + std::to_string(monthRank) + "名" : std::string("999+");
}

void QVFGCheckinRankCell::buildViews() {
    QVFGCell::buildViews();
    contentView()->setBackgroundColor(gfx::Color::fromRgb(0xf1f1f1));
    innerView()->setClipsToBounds(true);
    checkRank_ = QVFGCheckinRankView::createWithType(0, {0, 0, screenWidth(), kPreviewHeight});
    checkRank_->delegate = std::static_pointer_cast<QVFGCheckinRankViewDelegate>(weakSelf<QVFGCheckinRankCell>().lock());
    innerView()->addSubview(checkRank_);
}

void QVFGCheckinRankCell::setLayout(std::shared_ptr<QVFGLayout> layout) {
    QVFGCell::setLayout(layout);
    if (!layout) return;
    const double height = layout->height();
    const double width = screenWidth();
    auto frame = this->frame();
    frame.size = {width, height};
    setFrame(frame);
    contentView()->setFrame(bounds());
    // The panel spans y 10 to the row's height less 11.
    auto inner = innerView()->frame();
    inner.origin.y = 10;
    inner.size = {width, height - 11 - 10};
    innerView()->setFrame(inner);
    innerView()->setBackgroundColor(gfx::Color::fromRgb(0xf1f1f1));
    auto item = base::as<QVFGFdCheckinRankItem>(layout->item());
    if (!item) return;
    if (!item->dUsers.empty()) checkRank_->dSource = rowsOf(item->dUsers);
    if (!item->mUsers.empty()) checkRank_->mSource = rowsOf(item->mUsers);
    if (checkRank_->dStatus) checkRank_->dStatus->cribe->setText("今日" + std::to_string(item->dCount) + "人已签到");
    if (checkRank_->mStatus)
        checkRank_->mStatus->cribe->setText(item->mRank == 0 ? std::string("本月暂无排名")
                                                             : "本月排名第" + std::to_string(item->mRank));
    // The bubble shows a new month rank once; the same rank again leaves it as the user last saw it.
    auto& tab = *checkRank_->tab;
    if (const auto& bubble = tab.tabRankToast()) {
        if (item->mRank != 0 && item->mRank != tab.toastNum) {
            bubble->setText(bubbleText(item->mRank));
            bubble->setHidden(false);
        } else if (tab.toastNum != item->mRank || item->mRank == 0) {
            bubble->setHidden(true);
        }
    }
    tab.toastNum = item->mRank;
    checkRank_->layoutWithFrame({0, 0, width, height - 11});
}

void QVFGCheckinRankCell::triggerGoCheckList(std::int64_t index) {
    cIndex = index;
    if (auto screen = delegate()) screen->cellDidClickGoCheckinList(*this);
}
