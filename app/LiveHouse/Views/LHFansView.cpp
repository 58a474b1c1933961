#include "app/LiveHouse/Views/LHFansView.h"

#include <spdlog/spdlog.h>

#include "app/FansGroup/QVActiveMedalImageView.h"
#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/LiveHouse/Views/LiveHouseGiftBoardView.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Room/Models/LivingRankUserObject.h"
#include "app/Room/Views/UserHeadImageView.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

template <class Cell>
std::shared_ptr<Cell> dequeue(ui::TableView& table, const char* identifier) {
    if (auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCell(identifier))) return cell;
    auto cell = std::make_shared<Cell>(identifier);
    cell->build();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->contentView()->setBackgroundColor(gfx::Color::clearColor());
    return cell;
}

} // namespace

std::shared_ptr<LHFansView> LHFansView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<LHFansView>(frame);
    view->build();
    view->setFrame(frame);
    return view;
}

LHFansView::LHFansView(const gfx::Rect& frame) : BaseVUNRefreshView(frame) {}

LHFansView::~LHFansView() {
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
    }
}

void LHFansView::build() {
    setBackgroundColor(QVColorFromHex(0xededed));
    const auto self = std::static_pointer_cast<LHFansView>(sharedView());
    tableView_ = ui::TableView::create(bounds(), ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(QVColorFromHex(0xededed));
    tableView_->setContentInset({35, 0, 0, 0});
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    addSubview(tableView_);
    bringSubviewToFront(tableView_);
    rankingCell_ = std::make_shared<LHFansRankingListCell>("LHFansRankingListCell");
    rankingCell_->build();
    rankingCell_->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void LHFansView::setFrame(const gfx::Rect& frame) {
    BaseVUNRefreshView::setFrame(frame);
    if (!tableView_) return;
    tableView_->setFrame({6, 0, frame.size.width - 12, frame.size.height});
    setupRefresh(tableView_);
}

void LHFansView::reloadFansData() { tableView_->reloadData(); }

void LHFansView::updateRankingList() {
    auto source = fansDataSource();
    if (!source) return;
    auto board = rankingCell_->liveHouseComponentView();
    board->setTitle(source->rankingListTitle());
    board->setRankUsers(source->rankingListArray());
}

int LHFansView::numberOfRowsInSection(ui::TableView&, int) {
    auto source = fansDataSource();
    return source ? source->numberOfFans().value_or(0) : 0;
}

std::optional<double> LHFansView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    auto source = fansDataSource();
    if (!source) return 50.0;
    if (source->isRankingList(path)) {
        const double height = LiveHouseGiftBoardView::heightForRankUsers(source->rankingListArray());
        return source->isLiveHouse() ? height - 20 : height;
    }
    if (source->isFansListLabel(path)) return 46.0;
    return 50.0;
}

std::shared_ptr<ui::TableViewCell> LHFansView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    auto source = fansDataSource();
    if (!source) return dequeue<LHLoadingFansTableViewCell>(table, "LHLoadingFansTableViewCell");
    if (source->isloading(path)) return dequeue<LHLoadingFansTableViewCell>(table, "LHLoadingFansTableViewCell");
    if (source->isFansListLabel(path)) {
        auto cell = dequeue<LHFansListLabelTableViewCell>(table, "LHFansListLabelTableViewCell");
        cell->delegate = std::static_pointer_cast<LHFansListLabelTableViewCellDelegate>(
            std::static_pointer_cast<LHFansView>(sharedView()));
        if (source->isLiveHouse()) {
            cell->hidenYing(true);
        } else {
            cell->hidenYing(false);
            if (auto on = source->isPurchasedYing()) cell->setYingIsOn(*on);
        }
        return cell;
    }
    if (source->isRankingList(path)) {
        updateRankingList();
        return rankingCell_;
    }
    auto cell = dequeue<LHFanTableViewCell>(table, "LHFanTableViewCell");
    cell->uid = source->fansIdForRowAtIndexPath(path);
    cell->roomId = source->roomID();
    cell->roomUserRight = source->roomUserRight();
    cell->userNameLbl()->setText(source->fansNameForRowAtIndexPath(path));
    const std::string gender = source->fansGenderForRowAtIndexPath(path);
    const std::string avatar = source->fansAvatarURLForRowAtIndexPath(path);
    if (gender == "1") cell->userAvatarImgView()->setWomaImage(avatar);
    else cell->userAvatarImgView()->setManImage(avatar);
    cell->userGenderImgView()->setImage(nullptr);
    cell->userLevelImgView()->setImage(nullptr);
    cell->userHonorImgView()->setImage(nullptr);
    cell->actorLevelImgView()->setImage(nullptr);
    cell->userYingImgView()->setImage(source->isYingFansAtIndexPath(path) ? anchor_look::skin("icon_ying") : nullptr);
    cell->userLevelImgView()->setImage(LevelImageManager::getLevelImage(source->fansLevelForRowAtIndexPath(path), 1));
    cell->actorLevelImgView()->setImage(LevelImageManager::getLevelImage(source->authorLevelForRowAtIndexPath(path), 0));
    if (source->isHonorFansAtIndexPath(path)) cell->userHonorImgView()->setImage(anchor_look::skin("marker_super_fans"));
    cell->userLocationLbl()->setText(source->fansLocationForRowAtIndexPath(path));
    const auto gold = source->fansGoldMedalUrlForRowAtIndexPath(path);
    const bool hasGold = gold && (gold->starts_with("http://") || gold->starts_with("https://"));
    cell->goldMedalImageView()->setHidden(!hasGold);
    if (hasGold) cell->goldMedalImageView()->setImageWithURL(*gold);
    const auto medal = source->fansActiveMedalUrlForRowAtIndexPath(path);
    cell->activeMedalImageView()->setHidden(!medal || medal->empty());
    const auto stage = source->fansActiveMedalStageForRowAtIndexPath(path);
    if (medal && !medal->empty() && stage) cell->activeMedalImageView()->setMedalName(stage, medal);
    cell->setNeedsLayout();
    return cell;
}

void LHFansView::refreshAction() {
    currentlyPageIndex_ = 0;
    if (auto source = fansDataSource()) currentlyPageIndex_ = source->requestPage(0, true);
    spdlog::debug("reload_fans_list");
}

void LHFansView::tapYingButton() {
    if (auto target = delegate()) target->tapYingButton();
}

void LHFansView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    BaseVUNRefreshView::scrollViewDidScroll(scrollView);
    auto& menu = ui::EditMenu::shared();
    if (menu.isMenuVisible()) menu.setMenuVisible(false, true);
}

void LHFansView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) {
    BaseVUNRefreshView::scrollViewDidEndDragging(scrollView, decelerate);
    const float reach = static_cast<float>(scrollView.contentOffset().y + scrollView.bounds().size.height -
                                           scrollView.contentInset().bottom);
    if (reach <= static_cast<float>(scrollView.contentSize().height + 10)) return;
    auto source = fansDataSource();
    if (!source) return;
    currentlyPageIndex_ = source->requestPage(currentlyPageIndex_ + 1, false);
    spdlog::debug("load_more_fans");
}
