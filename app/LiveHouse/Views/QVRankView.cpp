#include "app/LiveHouse/Views/QVRankView.h"

#include <algorithm>

#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/LiveHouse/Views/LiveHouseGiftBoardView.h"
#include "app/LiveHouse/Views/QVRankUserTipCell.h"
#include "app/Room/Models/LivingRankUserObject.h"
#include "app/Tools/Category/ViewQVAdd.h"

std::shared_ptr<QVRankView> QVRankView::create(const gfx::Rect& frame) {
    auto block = std::make_shared<QVRankView>(frame);
    block->build();
    return block;
}

QVRankView::QVRankView(const gfx::Rect& frame) : ui::View(frame) {}

void QVRankView::build() {
    const auto frame = this->frame();
    giftBoardView_ = LiveHouseGiftBoardView::create();
    giftBoardView_->setFrame({8, 10, frame.size.width - 16, 0});
    giftBoardView_->setTitle("礼物总榜");
    addSubview(giftBoardView_);
    setBackgroundColor(gfx::Color::whiteColor());
}

void QVRankView::setRankUsers(RankList users) {
    if (isLiveHouse_) {
        giftBoardView_->setRankUsers(std::nullopt);
        giftBoardView_->setHidden(true);
        return;
    }
    rankUsers_ = users;
    giftBoardView_->setRankUsers(std::move(users));
    giftBoardView_->setHidden(false);
    removeAllSubviews(*this);
    rows_.clear();
    // Only the title and the podium show: the board's own rows lie below this height.
    setHeight(*giftBoardView_, LiveHouseGiftBoardView::heightForRankUsers(std::nullopt));
    addSubview(giftBoardView_);
    if (rankUsers_.size() > 3) {
        const std::size_t n = std::min<std::size_t>(rankUsers_.size() - 3, 7);
        for (std::size_t i = 0; i < n; ++i) {
            const auto& entry = rankUsers_[i + 3];
            auto row = QVRankUserTipCell::create();
            row->setRank(static_cast<std::int64_t>(i + 4));
            row->setLevel(entry ? entry->level : 0);
            row->setName(entry ? anchor_look::text(entry->nickName) : std::string());
            row->setCoins(entry ? entry->coins : 0);
            row->topLine()->setHidden(true);
            setTop(*row, bottom(*giftBoardView_) + kRowHeight * static_cast<double>(i));
            addSubview(row);
            rows_.push_back(row);
        }
    }
    setHeight(*this, getHeight());
}

double QVRankView::getHeight() const { return 153 + 10 + kRowHeight * static_cast<double>(rows_.size()); }
