#include "app/Me/Screens/QVEarnViewControllers.h"

#include <algorithm>

#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/Me/Cells/MeAttentionCell.h"
#include "app/Me/Cells/MeMoneyCells.h"
#include "app/Me/MeAttentionModel.h"
#include "app/Me/MeHomeModel.h"
#include "app/Me/MeYeEearnModel.h"
#include "app/Me/Views/MeLook.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Dictionary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"

namespace {

std::shared_ptr<QVEarnListController> earnSelf(QVEarnListController& screen) {
    return std::static_pointer_cast<QVEarnListController>(screen.shared_from_this());
}

} // namespace

QVEarnListController::~QVEarnListController() {
    if (request_) request_->cancel();
    if (enterRequest_) enterRequest_->cancel();
}

void QVEarnListController::viewDidLoad() {
    HomeBaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::Top);
    setTitle(screenTitle());
    homeModel_ = MeHomeModel::shareInstace();
    dataSource_.clear();
    if (isAnchor()) refreshAction();
}

void QVEarnListController::initTableView() {
    auto table = QVTableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    table->setAllowsSelection(true);
    table->setShowsHorizontalScrollIndicator(false);
    table->setShowsVerticalScrollIndicator(false);
    table->setBackgroundColor(meColor("f1f1f1"));
    auto self = earnSelf(*this);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table->setContentInset({64, 0, 0, 0});
    view()->addSubview(table);
    setTableView(table);
}

bool QVEarnListController::isAnchor() const { return homeModel_ && meText(homeModel_->isAnchor) == "1"; }

void QVEarnListController::refreshAction() {
    // One load at a time (a pull marks the screen refreshing before it asks).
    if (request_) return;
    requestWithPageNumType(1, 0);
}

void QVEarnListController::requestWithPageNumType(std::int64_t, std::int64_t) {
    const std::string userId = homeModel_ ? meText(homeModel_->userId) : std::string();
    if (userId.empty()) {
        removeAllHUDViews(false);
        endRefresh();
        return;
    }
    ++loads_;
    std::weak_ptr<QVEarnListController> weakSelf = earnSelf(*this);
    request_ = send(
        base::Dictionary::make({{"userId", base::String::make(userId)}}),
        [weakSelf](const std::shared_ptr<QVMeRequestManager::EarningsRows>& rows) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->request_.reset();
            self->removeAllHUDViews(false);
            self->dataSource_.clear();
            if (rows) self->dataSource_.assign(rows->begin(), rows->end());
            self->hidePlaceholder();
            if (self->isAnchor() && self->dataSource_.empty()) self->showPlaceholder(self->emptyPlaceholderType());
            self->dataSource_.insert(self->dataSource_.begin(), std::make_shared<MeAttentionInModel>());
            if (self->tableView()) self->tableView()->reloadData();
            self->endRefresh();
        },
        [weakSelf](const base::Error& error) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->request_.reset();
            self->removeAllHUDViews(false);
            self->endRefresh();
            if (self->isAnchor()) {
                self->dataSource_.clear();
                if (self->tableView()) self->tableView()->reloadData();
                self->hidePlaceholder();
                self->showPlaceholder(9);
            }
            self->dealWithError(&error);
        });
}

void QVEarnListController::showPlaceholder(std::int64_t type) {
    errorView_ = QVMeErrorView::initWithType(type);
    errorView_->showErrorViewIn(tableView(), std::static_pointer_cast<QVMeErrowViewTypeProtocol>(earnSelf(*this)));
}

void QVEarnListController::hidePlaceholder() {
    if (!errorView_) return;
    errorView_->hideErrorView();
    errorView_.reset();
}

int QVEarnListController::numberOfSectionsInTableView(ui::TableView&) {
    return homeModel_ && meText(homeModel_->isAnchor) == "0" ? 1 : 2;
}

int QVEarnListController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 0) return 1;
    return std::max<int>(1, static_cast<int>(dataSource_.size()));
}

std::shared_ptr<ui::TableViewCell> QVEarnListController::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& indexPath) {
    std::string identifier = "MeAttentionCell";
    if (indexPath.section == 0) identifier = "MeEarningsHeadCell";
    if (indexPath.section == 1 && indexPath.row == 0) identifier = "MeEarningsBannerCell";
    auto cell = std::dynamic_pointer_cast<QVMeBaseCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        if (indexPath.section == 0) {
            cell = makeMeCell<MeEarningsHeadCell>(identifier);
        } else if (indexPath.row == 0) {
            cell = makeMeCell<MeEarningsBannerCell>(identifier);
        } else {
            cell = makeMeCell<MeAttentionCell>(identifier);
        }
        cell->setDelegate(std::static_pointer_cast<QVMeCellProtocol>(earnSelf(*this)));
    }
    cell->setIndexPath(indexPath);
    if (auto head = std::dynamic_pointer_cast<MeEarningsHeadCell>(cell)) {
        head->setBelongType(belongType());
        head->setData(homeModel_);
    } else if (auto banner = std::dynamic_pointer_cast<MeEarningsBannerCell>(cell)) {
        banner->setBelongType(belongType());
        banner->setNeedsLayout();
    } else if (auto row = std::dynamic_pointer_cast<MeAttentionCell>(cell)) {
        row->setBelongType(0);
        const auto index = static_cast<std::size_t>(indexPath.row);
        row->setData(index < dataSource_.size() ? dataSource_[index] : nullptr);
    }
    cell->setIsLastCell(indexPath.section == 0 ||
                        static_cast<std::size_t>(indexPath.row) + 2 == dataSource_.size());
    return cell;
}

std::optional<double> QVEarnListController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) return MeEarningsHeadCell::cellHeight();
    return indexPath.row == 0 ? MeEarningsBannerCell::cellHeight() : MeAttentionCell::cellHeight();
}

std::optional<double> QVEarnListController::heightForHeaderInSection(ui::TableView&, int section) {
    return section == 0 ? 0.00000001 : 10;
}

std::shared_ptr<ui::View> QVEarnListController::viewForHeaderInSection(ui::TableView& table, int section) {
    if (section == 0) return nullptr;
    auto strip = ui::View::create({0, 0, table.bounds().size.width, 10});
    strip->setBackgroundColor(meColor("f1f1f1"));
    return strip;
}

void QVEarnListController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section != 1 || indexPath.row == 0) return;
    const auto index = static_cast<std::size_t>(indexPath.row);
    auto row = index < dataSource_.size() ? std::dynamic_pointer_cast<MeYeEearnModel>(dataSource_[index]) : nullptr;
    if (hasGoIn_ || !row) return;
    hasGoIn_ = true;
    if (!isNetworkAvaliable()) {
        showTimedHUD(true, kMeNoNetwork);
        hasGoIn_ = false;
        return;
    }
    std::weak_ptr<QVEarnListController> weakSelf = earnSelf(*this);
    enterRequest_ = QVFansGroupRequestManager::getEnterInfo(
        meText(row->userId),
        [weakSelf](const std::shared_ptr<QVFGEnterInfo>& info) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->hasGoIn_ = false;
            self->enterRequest_.reset();
            if (!info) return;
            auto page = std::make_shared<QVPersonalPageViewController>();
            page->setEnterInfo(info);
            if (auto nav = self->navigationController()) nav->pushViewController(page, true);
        },
        [weakSelf](const base::Error& error) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->hasGoIn_ = false;
            self->enterRequest_.reset();
            self->dealWithError(&error);
        });
    if (!enterRequest_) hasGoIn_ = false;
}

std::optional<int> QVEarnListController::indexOfRow(const base::ObjectPtr& row) const {
    auto it = std::find(dataSource_.begin(), dataSource_.end(), row);
    if (it == dataSource_.end()) return std::nullopt;
    return static_cast<int>(it - dataSource_.begin());
}

void QVEarnListController::attent(QVMeBaseCell& cell) {
    QVAnalytics::shared().logEvent(followEvent());
    const auto indexPath = tableView() ? tableView()->indexPathForCell(cell) : std::nullopt;
    if (!indexPath || static_cast<std::size_t>(indexPath->row) >= dataSource_.size()) return;
    auto model = std::dynamic_pointer_cast<MeYeEearnModel>(dataSource_[static_cast<std::size_t>(indexPath->row)]);
    if (!model) return;
    showChrysanthemumHUD(true);
    std::weak_ptr<QVEarnListController> weakSelf = earnSelf(*this);
    LiveHouseRequestManager::sendFollowV2RequestWithUserID(
        meText(model->userId), "0",
        [weakSelf, model](const base::ObjectPtr& data) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            auto reply = std::dynamic_pointer_cast<base::Dictionary>(data);
            if (!reply) return;
            model->relation = stringForKey(*reply, "code");
            if (auto index = self->indexOfRow(model); index && self->tableView()) {
                self->tableView()->reloadRows({ui::IndexPath{1, *index}}, ui::TableViewRowAnimation::Fade);
            }
        },
        [weakSelf](const base::Error& error) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            self->dealWithError(&error);
        });
}

void QVEarnListController::cancelAttent(QVMeBaseCell& cell) {
    currentIndexPath_ = tableView() ? tableView()->indexPathForCell(cell) : std::nullopt;
    if (!currentIndexPath_ || static_cast<std::size_t>(currentIndexPath_->row) >= dataSource_.size()) return;
    confirmingRow_ = dataSource_[static_cast<std::size_t>(currentIndexPath_->row)];
    showTwiceConfirmSheet();
}

void QVEarnListController::showTwiceConfirmSheet() {
    sheet_ = ui::ActionSheet::create("您要取消对TA的关注吗",
                                     std::static_pointer_cast<ui::ActionSheetDelegate>(earnSelf(*this)), "取消", "确定");
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->actionSheetArray().push_back(sheet_);
    sheet_->showInView(view());
}

void QVEarnListController::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    if (auto navigator = QVApp::sharedApp().navigator()) {
        std::erase_if(navigator->actionSheetArray(), [&sheet](const auto& shown) { return shown.get() == &sheet; });
    }
    if (sheet_.get() == &sheet) sheet_.reset();
    auto model = std::dynamic_pointer_cast<MeYeEearnModel>(confirmingRow_);
    confirmingRow_.reset();
    if (index != 0 || !model) return;
    if (hudWhileUnfollowing()) {
        showChrysanthemumHUD(true);
    } else {
        removeAllHUDViews(true);
    }
    std::weak_ptr<QVEarnListController> weakSelf = earnSelf(*this);
    QVMeRequestManager::cancelAttentionParam(
        base::Dictionary::make({{"id", base::String::make(meText(model->userId))}, {"rid", base::String::make("0")}}),
        [weakSelf, model] {
            auto self = weakSelf.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            model->relation = base::String::make("0");
            if (auto index = self->indexOfRow(model); index && self->tableView()) {
                self->tableView()->reloadRows({ui::IndexPath{1, *index}}, ui::TableViewRowAnimation::Fade);
            }
        },
        [weakSelf](const base::Error& error) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            self->dealWithError(&error);
        });
}

void QVEarnListController::refreshCurrntPage() {
    showChrysanthemumHUD(true);
    refreshAction();
}

void QVEarnListController::gotoDiscoverPage() {
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->switchToHomeTab(1);
}

std::shared_ptr<BaseRequest> QVYeEarnViewController::send(const std::shared_ptr<const base::Dictionary>& parameters,
                                                          QVMeRequestManager::EarningsSuccess success,
                                                          QVMeRequestManager::Failed failed) {
    return QVMeRequestManager::getYeEarningsParam(parameters, std::move(success), std::move(failed));
}

std::shared_ptr<BaseRequest> QVTotalEarnViewController::send(const std::shared_ptr<const base::Dictionary>& parameters,
                                                             QVMeRequestManager::EarningsSuccess success,
                                                             QVMeRequestManager::Failed failed) {
    return QVMeRequestManager::getTotalEarningsParam(parameters, std::move(success), std::move(failed));
}
