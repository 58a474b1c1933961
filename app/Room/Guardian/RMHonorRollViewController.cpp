#include "app/Room/Guardian/RMHonorRollViewController.h"

#include "app/BaseUI/QVLoadMore.h"
#include "app/BaseUI/QVTableView.h"
#include "app/BaseUI/VUNRefreshTableHeaderView.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Recharge/InAppPurchasesViewController.h"
#include "app/Room/Guardian/GuardianText.h"
#include "app/Room/Guardian/HRHonorsViewModel.h"
#include "app/Room/Guardian/HRPatronusListViewModel.h"
#include "app/Room/Guardian/HRUserInfoObject.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Room/Guardian/QVPatronusView.h"
#include "app/Room/Guardian/RMPatronusViewController.h"
#include "app/Room/Guardian/RMPatronusViewModel.h"
#include "app/Room/Guardian/Views/HRCategoryTableCell.h"
#include "app/Room/Guardian/Views/HRCollectionTableCell.h"
#include "app/Room/Guardian/Views/HRHonorUserTableCell.h"
#include "app/Room/Guardian/Views/HRTitleTableCell.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Room/Screens/Overlay/RMItemsViewController.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "app/UserCards/QVUserCards.h"
#include "app/UserCards/QVUserCardsViewControllerV2.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/String.h"
#include "platform/ui/NavigationController.h"

QV_REGISTER_CLASS(RMHonorRollViewController)

namespace {

constexpr const char* kTitleCellIdentifier = "HRTitleTableCell";
constexpr const char* kSeatsCellIdentifier = "HRCollectionTableCell";
constexpr const char* kTabsCellIdentifier = "HRCategoryTableCell";
constexpr const char* kUserCellIdentifier = "HRHonorUserTableCell";
constexpr std::int64_t kAnchorRole = 4;
constexpr std::int64_t kNoKey = HRTabsTableCell::kNotFound;

std::string honorRollText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

bool sameText(const std::shared_ptr<base::String>& a, const std::shared_ptr<base::String>& b) {
    return (a ? a->utf8() : std::string()) == (b ? b->utf8() : std::string());
}

// What a seat shows of a guardian.
bool sameSeat(const QVPatronusDetailObj& a, const QVPatronusDetailObj& b) {
    return a.isSuper == b.isSuper && a.isOnline == b.isOnline && sameText(a.userId, b.userId) &&
           sameText(a.nickName, b.nickName) && sameText(a.faceUrl, b.faceUrl);
}

std::string substituteOnce(std::string format, const std::string& value) {
    const auto at = format.find("%@");
    if (at != std::string::npos) format.replace(at, 2, value);
    return format;
}

} // namespace

std::shared_ptr<RMHonorRollViewController> RMHonorRollViewController::create() {
    return std::make_shared<RMHonorRollViewController>();
}

RMHonorRollViewController::RMHonorRollViewController()
    : honorCatgorys_{guardianText("七日榜"), guardianText("本场榜"), guardianText("风云榜")},
      honorKeys_{1, 2, 3},
      subCategorys_{guardianText("消费"), guardianText("活跃")},
      subkeys_{4, 5} {}

RMHonorRollViewController::~RMHonorRollViewController() = default;

std::shared_ptr<RMHonorRollViewController> RMHonorRollViewController::strongSelf() {
    return std::static_pointer_cast<RMHonorRollViewController>(shared_from_this());
}

const std::shared_ptr<HRPatronusListViewModel>& RMHonorRollViewController::patronusViewModel() {
    if (!patronusViewModel_) {
        patronusViewModel_ = HRPatronusListViewModel::create();
        std::weak_ptr<RMHonorRollViewController> weak = strongSelf();
        patronusViewModel_->setLoadDataBlock([weak](const HRPatronusListViewModel::List& list) {
            auto self = weak.lock();
            if (!self) return;
            // Each push arrives twice, and most change a seat or none: only changed seats are drawn again.
            if (self->collectionCell_ && !self->displayingErrorView_ && list.size() == self->patronusList_.size()) {
                std::vector<std::size_t> changed;
                for (std::size_t i = 0; i < list.size(); ++i) {
                    if (!sameSeat(*list[i], *self->patronusList_[i])) changed.push_back(i);
                }
                self->patronusList_ = list;
                self->redrawSeats(changed);
                return;
            }
            self->patronusList_ = list;
            self->reloadPatronusData();
        });
        patronusList_ = patronusViewModel_->patronusList();
    }
    return patronusViewModel_;
}

const std::shared_ptr<HRHonorsViewModel>& RMHonorRollViewController::honorsViewModel() {
    if (!honorsViewModel_) {
        honorsViewModel_ = std::make_shared<HRHonorsViewModel>();
        honorsViewModel_->room = roomObject;
    }
    return honorsViewModel_;
}

// ---- life cycle

void RMHonorRollViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(guardianText("排行榜"));
    view()->setBackgroundColor(gfx::Color::fromWhite(0.96));
    displayingErrorView_ = false;
    firstLoad_ = true;
    currentCategoryType_ = 0;
    loadingStatus_ = true;
}

void RMHonorRollViewController::makeTable() {
    const gfx::Rect area = view()->bounds();
    tableView_ = QVTableView::create({0, kTableTop, area.width(), area.height() - kTableTop}, ui::TableViewStyle::Grouped);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    auto self = strongSelf();
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
    errorView_ = QVHomeFollowErrorView::create(area);
    errorView_->setRetDelegate(std::weak_ptr<QVHomeFollowErrorProtocol>(self));
    errorView_->setHidden(true);
    view()->addSubview(errorView_);
    loadMore_ = QVLoadMore::create({0, 0, area.width(), 44});
    loadMore_->setState(QVLoadMore::kStateLoading);
    // The older panel is made with the screen's view and never shown here.
    patronusView_ = QVPatronusView::initWithView(view());
}

void RMHonorRollViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    if (!tableView_) makeTable();
    const gfx::Rect area = view()->bounds();
    tableView_->setFrame({0, kTableTop, area.width(), std::max(0.0, area.height() - kTableTop)});
    errorView_->setFrame(area);
    if (refreshHeaderView_) {
        refreshHeaderView_->setFrame({0, -tableView_->bounds().height(), area.width(), tableView_->bounds().height()});
    }
}

void RMHonorRollViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    if (firstLoad_) doFirstloadActions();
}

void RMHonorRollViewController::doFirstloadActions() {
    firstLoad_ = false;
    if (!tableView_) makeTable();
    patronusViewModel();
    const bool opened = categoryType != 0;
    std::weak_ptr<RMHonorRollViewController> weak = strongSelf();
    doRefreshWithComplete([weak, opened] {
        auto self = weak.lock();
        if (!self || !opened || !self->tableView_) return;
        self->tableView_->selectRowAtIndexPath(ui::IndexPath{1, 0}, true, ui::TableViewScrollPosition::Top);
    });
}

// ---- loading

void RMHonorRollViewController::doRefreshWithComplete(std::function<void()> complete) {
    if (!tableView_) makeTable();
    if (!refreshHeaderView_) {
        const double height = tableView_->bounds().height();
        refreshHeaderView_ = VUNRefreshTableHeaderView::create({0, -height, tableView_->bounds().width(), height});
        refreshHeaderView_->setDelegate(std::weak_ptr<VUNRefreshTableHeaderDelegate>(strongSelf()));
        refreshHeaderView_->setScrollViewOriginalInset(tableView_->contentInset());
        tableView_->addSubview(refreshHeaderView_);
    }
    refreshHeaderView_->refreshLastUpdatedDate();
    std::int64_t type = categoryType;
    if (type != 0) categoryType = 0;
    else if (currentCategoryType_ != 0) type = currentCategoryType_;
    else type = 1;
    std::weak_ptr<RMHonorRollViewController> weak = strongSelf();
    // A refresh of the board shown asks again, past the cache.
    loadHonorsWithCategoryType(
        type,
        [weak, complete] {
            auto self = weak.lock();
            if (!self) return;
            self->removeErrorView();
            self->endRefresh();
            self->reloadContentTable();
            if (complete) complete();
        },
        [weak](const base::Error&) {
            auto self = weak.lock();
            if (!self) return;
            if (!self->patronusList_.empty() || !self->honorList_.empty()) self->reloadContentTable();
            else self->setterErrViewType(3);
            self->endRefresh();
        },
        type == currentCategoryType_);
}

void RMHonorRollViewController::loadHonorsWithCategoryType(std::int64_t type, std::function<void()> complete,
                                                           std::function<void(const base::Error&)> error, bool reload) {
    if (type == currentCategoryType_ && !reload) return;
    currentCategoryType_ = type;
    if (const auto* cached = honorsViewModel()->honorsWithCategoryType(type)) honorList_ = *cached;
    else honorList_.clear();
    reloadContentTable();
    if (!reload && !honorList_.empty()) {
        if (tableView_) tableView_->setTableFooterView(nullptr);
        return;
    }
    loadingStatus_ = true;
    if (tableView_) tableView_->setTableFooterView(loadMore_);
    std::weak_ptr<RMHonorRollViewController> weak = strongSelf();
    honorsViewModel()->loadHonorsWithCategoryType(
        type,
        [weak, type, complete](const HRHonorsViewModel::List& list) {
            auto self = weak.lock();
            if (!self) return;
            if (self->tableView_) self->tableView_->setTableFooterView(nullptr);
            if (type == self->currentCategoryType_) {
                self->honorList_ = list;
                self->reloadContentTable();
            }
            // Whatever board is shown by then, a waiting refresh still ends.
            base::DispatchQueue::main().async([complete] {
                if (complete) complete();
            });
        },
        [weak, error](const base::Error& failure) {
            auto self = weak.lock();
            if (!self) return;
            if (self->tableView_) self->tableView_->setTableFooterView(nullptr);
            if (error) error(failure);
            else self->showTimedHUD(true, titleForError(failure));
        });
}

void RMHonorRollViewController::reloadContentTable() {
    if (tableView_) tableView_->reloadData();
}

void RMHonorRollViewController::reloadPatronusData() {
    // A list change touches the title and the seats only: the boards below stay as they are.
    if (!tableView_ || displayingErrorView_ || !collectionCell_) {
        reloadContentTable();
    } else if (auto title = std::dynamic_pointer_cast<HRTitleTableCell>(tableView_->cellForRowAtIndexPath({0, 0}))) {
        auto anchor = roomObject ? roomObject->anchorObject : nullptr;
        title->updateContent(honorRollText(anchor ? anchor->nickName : nullptr) + guardianText("的守护神"),
                             std::to_string(patronusViewModel()->totalCount()) + "/" +
                                 std::to_string(RMPatronusViewModel::getMaxPatronusCount()));
    }
    if (collectionCell_) collectionCell_->collectionView()->reloadData();
}

void RMHonorRollViewController::redrawSeats(const std::vector<std::size_t>& seats) {
    if (!collectionCell_) return;
    auto strip = collectionCell_->collectionView();
    for (auto index : seats) {
        auto cell = std::dynamic_pointer_cast<HRPatronusCollectionCell>(
            strip->cellForItemAtIndexPath(ui::IndexPath::forItem(static_cast<int>(index), 0)));
        if (cell && index < patronusList_.size()) cell->displayCellWithModel(patronusList_[index]);
    }
}

void RMHonorRollViewController::showErrorView() {
    if (!errorView_) return;
    view()->bringSubviewToFront(errorView_);
    displayingErrorView_ = true;
    tableView_->setHidden(true);
    errorView_->setHidden(false);
    reloadContentTable();
}

void RMHonorRollViewController::removeErrorView() {
    if (!errorView_) return;
    displayingErrorView_ = false;
    tableView_->setHidden(false);
    errorView_->setHidden(true);
}

void RMHonorRollViewController::setterErrViewType(std::int64_t type) {
    if (!errorView_) return;
    errorView_->setErrorType(type);
    showErrorView();
}

void RMHonorRollViewController::endRefresh() {
    // Only a pulled header has anything to end: an idle one would put the list back at its top.
    if (refreshHeaderView_ && tableView_ && refreshHeaderView_->state() == VUNPullRefreshLoading)
        refreshHeaderView_->vunRefreshScrollViewDataSourceDidFinishedLoading(*tableView_);
}

bool RMHonorRollViewController::currentUserIsRoomAnchor() const {
    auto user = QVApp::sharedApp().currentUser();
    auto anchor = roomObject ? roomObject->anchorObject : nullptr;
    return user && user->isLogined() && anchor && anchor->anchorID && user->userId() &&
           user->userId()->utf8() == anchor->anchorID->utf8();
}

// ---- actions

void RMHonorRollViewController::buyPatronus() {
    auto me = roomObject ? roomObject->userObject : nullptr;
    if ((me && me->roles == kAnchorRole) || currentUserIsRoomAnchor()) {
        showTimedHUD(true, "无法购买自己的守护");
        return;
    }
    if (!patronusViewController_) {
        patronusViewController_ = RMPatronusViewController::create();
        std::weak_ptr<RMHonorRollViewController> weak = strongSelf();
        patronusViewController_->gotoRechargeBlock = [weak] {
            if (auto self = weak.lock()) self->goRecharge();
        };
        patronusViewController_->buyPatronusSuccessBlock = [weak] {
            if (auto self = weak.lock()) self->buyPatronusSuccess();
        };
        patronusViewController_->room = roomObject;
    }
    patronusViewController_->setPatronusList(patronusList_);
    presentViewController(patronusViewController_, true);
}

void RMHonorRollViewController::goRecharge() {
    QVAnalytics::shared().logEvent("click_recharge_in_present");
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<InAppPurchasesViewController>(), true);
}

void RMHonorRollViewController::_showUserCardsViewControllerWithUserID(const std::string& userId) {
    if (userId.empty() || presentedViewController()) return;
    std::string kind;
    switch (roomObject ? roomObject->type() : -1) {
    case 0: kind = "ZamLiveCardInfo"; break;
    case 8: kind = "PeopleLiveCardInfo"; break;
    case 3: kind = "RMRoomTypeLiveHouse"; break;
    default: break;
    }
    auto card = QVUserCardsViewControllerV2::initWithType(kind, honorRollText(roomObject ? roomObject->roomID() : nullptr),
                                                          userId,
                                                          honorRollText(roomObject && roomObject->anchorObject
                                                                            ? roomObject->anchorObject->anchorID
                                                                            : nullptr));
    card->setBackgroundColor(gfx::Color::fromWhite(0, 0.7));
    std::weak_ptr<RMHonorRollViewController> weak = strongSelf();
    std::weak_ptr<QVUserCardsViewControllerV2> weakCard = card;
    // Dismisses the card (only while it is the one shown), then runs `then`.
    auto closeCard = [weak, weakCard](std::function<void()> then) {
        auto self = weak.lock();
        auto shown = weakCard.lock();
        if (!self || !shown || !shown->presentingViewController()) return;
        shown->dismissViewController(true, std::move(then));
    };
    card->clickedCloseBlock = [closeCard](const std::shared_ptr<ui::View>&) { closeCard(nullptr); };
    card->clickedToHomepageBlock = [closeCard, weak](const std::shared_ptr<ui::Button>&,
                                                     const std::shared_ptr<QVFGEnterInfo>& info) {
        closeCard([weak, info] {
            if (auto self = weak.lock()) self->openPersonalPage(info);
        });
    };
    card->clickedReportBlock = [closeCard, weak](const std::shared_ptr<QVUserCards>& user) {
        const std::string name = user ? honorRollText(user->nickname()) : std::string();
        closeCard([weak, name] {
            if (auto self = weak.lock()) self->reportUser(name);
        });
    };
    presentViewController(card, true);
}

void RMHonorRollViewController::openPersonalPage(const std::shared_ptr<QVFGEnterInfo>& info) {
    auto page = std::make_shared<QVPersonalPageViewController>();
    page->setEnterInfo(info);
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void RMHonorRollViewController::reportUser(const std::string& nickname) {
    auto profile = QVProfile::currentProfile();
    const std::string me = profile ? honorRollText(profile->username) : std::string();
    const std::string date = DateQVAdd::stringWithFormat(*base::Date::now(), "yyyy.MM.dd HH:mm");
    auto screen = RMItemsViewController::makeReportScreen(
        substituteOnce(substituteOnce("举报人:%@\n被举报用户:%@", me), nickname),
        substituteOnce(substituteOnce("举报用户%@ \n时间:%@", nickname), date));
    auto nav = navigationController();
    if (screen && nav) nav->pushViewController(screen, true);
}

// ---- the table

std::int64_t RMHonorRollViewController::fixedRows() const {
    return currentCategoryType_ == 4 || currentCategoryType_ == 5 ? 2 : 1;
}

int RMHonorRollViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (displayingErrorView_) return 0;
    if (section == 0) return 2;
    return static_cast<int>(fixedRows() + static_cast<std::int64_t>(honorList_.size()));
}

std::optional<double> RMHonorRollViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (path.section == 0) return path.row == 0 ? HRTitleTableCell::getCellHeight() : HRCollectionTableCell::getCellHeight();
    if (path.row < fixedRows()) return HRTabsTableCell::getCellHeight();
    return HRHonorUserTableCell::getCellHeight();
}

std::shared_ptr<ui::TableViewCell> RMHonorRollViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& path) {
    std::weak_ptr<RMHonorRollViewController> weak = strongSelf();
    if (path.section == 0 && path.row == 0) {
        auto cell = std::dynamic_pointer_cast<HRTitleTableCell>(table.dequeueReusableCell(kTitleCellIdentifier));
        if (!cell) cell = std::make_shared<HRTitleTableCell>(ui::TableViewCellStyle::Default, kTitleCellIdentifier);
        auto anchor = roomObject ? roomObject->anchorObject : nullptr;
        const auto vm = patronusViewModel();
        cell->updateContent(honorRollText(anchor ? anchor->nickName : nullptr) + guardianText("的守护神"),
                            std::to_string(vm->totalCount()) + "/" + std::to_string(RMPatronusViewModel::getMaxPatronusCount()));
        return cell;
    }
    if (path.section == 0) {
        if (!collectionCell_) {
            collectionCell_ = std::make_shared<HRCollectionTableCell>(ui::TableViewCellStyle::Default, kSeatsCellIdentifier);
            auto strip = collectionCell_->collectionView();
            strip->registerCellClass<HRPatronusCollectionCell>(kPatronusCellIdentifier);
            strip->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(strongSelf()));
            strip->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(strongSelf()));
            collectionCell_->animationLayout()->minimumLineSpacing = 14;
            collectionCell_->setRobViewClickBlock([weak](ui::Button&) {
                if (auto self = weak.lock()) self->buyPatronus();
            });
            collectionCell_->robView()->displayWithContent(guardianText("抢占守护"), guardianText("抢"));
            strip->reloadData();
        }
        return collectionCell_;
    }
    if (path.row == 0) {
        auto cell = std::dynamic_pointer_cast<HRCategoryTableCell>(table.dequeueReusableCell(kTabsCellIdentifier));
        if (!cell) {
            cell = std::make_shared<HRCategoryTableCell>(ui::TableViewCellStyle::Default, kTabsCellIdentifier);
            cell->setupContentWithCategoryTitles(honorCatgorys_, honorKeys_);
            cell->setCategorySelectedBlock([weak](std::int64_t key) {
                auto self = weak.lock();
                if (!self) return;
                if (key == 3) {
                    const auto sub = self->subCategoryCell_ ? self->subCategoryCell_->selectedKey() : kNoKey;
                    self->loadHonorsWithCategoryType(sub != 0 && sub != kNoKey ? sub : 4, nullptr, nullptr);
                } else {
                    self->loadHonorsWithCategoryType(key, nullptr, nullptr);
                }
            });
        }
        cell->setSelectedKey(currentCategoryType_ == 4 || currentCategoryType_ == 5 ? 3 : currentCategoryType_);
        return cell;
    }
    if (path.row == 1 && fixedRows() == 2) {
        if (!subCategoryCell_) {
            subCategoryCell_ = std::make_shared<HRSubCategorySegmentTableCell>(ui::TableViewCellStyle::Default,
                                                                              "HRSubCategorySegmentTableCell");
            subCategoryCell_->setupContentWithCategoryTitles(subCategorys_, subkeys_);
            subCategoryCell_->setCategorySelectedBlock([weak](std::int64_t key) {
                if (auto self = weak.lock()) self->loadHonorsWithCategoryType(key, nullptr, nullptr);
            });
        }
        if (currentCategoryType_ == 5) subCategoryCell_->setSelectedKey(5);
        else if (subCategoryCell_->selectedKey() == 0 || subCategoryCell_->selectedKey() == kNoKey) subCategoryCell_->setSelectedKey(4);
        return subCategoryCell_;
    }
    auto cell = std::dynamic_pointer_cast<HRHonorUserTableCell>(table.dequeueReusableCell(kUserCellIdentifier));
    if (!cell) cell = std::make_shared<HRHonorUserTableCell>(ui::TableViewCellStyle::Default, kUserCellIdentifier);
    const auto index = static_cast<std::size_t>(path.row - fixedRows());
    if (index < honorList_.size()) {
        cell->setNameAlign(currentCategoryType_ == 1 || currentCategoryType_ == 2 ? 1 : 0);
        cell->displayCellWithHonorUserInfo(honorList_[index], static_cast<std::int64_t>(index) + 1,
                                           currentCategoryType_ == 5 ? HRHonorUserTableCell::kActive
                                                                     : HRHonorUserTableCell::kCoins);
    }
    return cell;
}

void RMHonorRollViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    if (path.section != 1 || path.row < fixedRows()) return;
    const auto index = static_cast<std::size_t>(path.row - fixedRows());
    if (index < honorList_.size()) _showUserCardsViewControllerWithUserID(honorRollText(honorList_[index]->userId));
}

void RMHonorRollViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (refreshHeaderView_ && &scrollView == tableView_.get()) refreshHeaderView_->vunRefreshScrollViewDidScroll(scrollView);
}

void RMHonorRollViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (refreshHeaderView_ && &scrollView == tableView_.get()) refreshHeaderView_->vunRefreshScrollViewDidEndDragging(scrollView);
}

// ---- the seats

int RMHonorRollViewController::numberOfItemsInSection(ui::CollectionView&, int) {
    const bool loaded = patronusViewModel()->isDataLoaded();
    return static_cast<int>(patronusList_.size()) + (loaded ? 1 : 0);
}

std::shared_ptr<ui::CollectionViewCell> RMHonorRollViewController::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                          const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<HRPatronusCollectionCell>(view.dequeueReusableCell(kPatronusCellIdentifier, path));
    if (!cell) return cell;
    const auto index = static_cast<std::size_t>(path.item());
    if (index < patronusList_.size()) cell->displayCellWithModel(patronusList_[index]);
    else cell->displayCellWithTipContent(guardianText("虚位以待"), HRPatronusCollectionCell::kVacant);
    return cell;
}

void RMHonorRollViewController::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& path) {
    const auto index = static_cast<std::size_t>(path.item());
    if (index < patronusList_.size()) _showUserCardsViewControllerWithUserID(honorRollText(patronusList_[index]->userId));
    else buyPatronus();
}

std::optional<gfx::Size> RMHonorRollViewController::sizeForItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath&) {
    return gfx::Size{69, view.bounds().height()};
}

std::optional<gfx::EdgeInsets> RMHonorRollViewController::insetForSectionAtIndex(ui::CollectionView&, int) {
    return gfx::EdgeInsets{0, 0, 0, 15};
}

// ---- refresh header and error panel

void RMHonorRollViewController::vunRefreshTableHeaderDidTriggerRefresh(ui::View&) { doRefreshWithComplete(nullptr); }

std::optional<bool> RMHonorRollViewController::vunRefreshTableHeaderDataSourceIsLoading(ui::View&) { return refreshing_; }

std::optional<std::shared_ptr<base::Date>> RMHonorRollViewController::vunRefreshTableHeaderDataSourceLastUpdated(ui::View&) {
    return base::Date::now();
}

void RMHonorRollViewController::refreshPage() { doRefreshWithComplete(nullptr); }
