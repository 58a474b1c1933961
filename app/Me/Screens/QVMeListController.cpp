#include "app/Me/Screens/QVMeListController.h"

#include <algorithm>

#include "app/BaseUI/QVLoadMore.h"
#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/Me/Cells/MeAttentionCell.h"
#include "app/Me/MeAttentionModel.h"
#include "app/Me/MeHomeModel.h"
#include "app/Me/QVMeRequestManager.h"
#include "app/Me/Views/MeLook.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Dictionary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"

namespace {


std::shared_ptr<QVMeListController> selfOf(QVMeListController& screen) {
    return std::static_pointer_cast<QVMeListController>(screen.shared_from_this());
}

} // namespace

QVMeListController::QVMeListController() = default;

QVMeListController::~QVMeListController() {
    for (auto& [page, request] : pagesOnTheirWay_) {
        if (request) request->cancel();
    }
    if (enterRequest_) enterRequest_->cancel();
}

std::string QVMeListController::signedInUserId() {
    auto profile = QVProfile::currentProfile();
    return profile ? profile->userIDText() : std::string();
}

void QVMeListController::viewDidLoad() {
    HomeBaseViewController::viewDidLoad();
    // The rows scroll under the bar, below a 64-point inset.
    setEdgesForExtendedLayout(ui::RectEdge::Top);
    setTitle(ownTitle());
    initialize();
    if (enterInfo_ && !otherTitleSuffix().empty()) {
        const std::string anchor = enterInfo_->anchorId.value_or("");
        if (!anchor.empty() && anchor == signedInUserId()) {
            type_ = 0;
        } else {
            type_ = 1;
            setTitle(enterInfo_->nickName.value_or("") + otherTitleSuffix());
        }
    }
    refreshAction();
}

void QVMeListController::initialize() {
    homeModel_ = MeHomeModel::shareInstace();
    dataSource_.clear();
    loadMore_ = QVLoadMore::create({0, 0, view()->bounds().size.width, 44});
}

void QVMeListController::initTableView() {
    auto table = QVTableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    table->setAllowsSelection(true);
    table->setShowsHorizontalScrollIndicator(false);
    table->setShowsVerticalScrollIndicator(true);
    table->setBackgroundColor(meColor("f1f1f1"));
    auto self = selfOf(*this);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table->setContentInset({64, 0, 0, 0});
    view()->addSubview(table);
    setTableView(table);
}

std::optional<std::string> QVMeListController::ownerId() const {
    if (type_ == 1 && enterInfo_) return enterInfo_->anchorId;
    const std::string summary = homeModel_ ? meText(homeModel_->userId) : std::string();
    if (!summary.empty()) return summary;
    const std::string own = signedInUserId();
    if (own.empty()) return std::nullopt;
    return own;
}

std::optional<std::int64_t> QVMeListController::failurePlaceholderType(const base::Error&) const { return 7; }

void QVMeListController::refreshAction() { requestWithPageNumType(1, 0); }

void QVMeListController::requestWithPageNumType(std::uint32_t pageNo, std::int64_t mode) {
    const auto owner = ownerId();
    if (!owner || owner->empty()) {
        removeAllHUDViews(false);
        endRefresh();
        noOwner();
        return;
    }
    if (pagesOnTheirWay_.count(pageNo)) return;
    if (mode == 0) {
        // A refresh replaces the list: later pages on their way would append to the old one.
        for (auto& [page, request] : pagesOnTheirWay_) {
            if (request) request->cancel();
        }
        pagesOnTheirWay_.clear();
    }
    auto parameters = base::Dictionary::make({{ownerKey(), base::String::make(*owner)},
                                              {"pageNo", base::String::make(std::to_string(pageNo))},
                                              {"limit", base::String::make("20")}});
    std::weak_ptr<QVMeListController> weakSelf = selfOf(*this);
    // Marked before sending: a reply may come at once.
    pagesOnTheirWay_[pageNo] = nullptr;
    auto request = sendPage(
        parameters,
        [weakSelf, pageNo, mode](const std::optional<Page>& page) {
            if (auto self = weakSelf.lock()) self->pageArrived(pageNo, mode, page);
        },
        [weakSelf, pageNo, mode](const base::Error& error) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->pagesOnTheirWay_.erase(pageNo);
            self->pageFailed(mode, error);
        });
    auto it = pagesOnTheirWay_.find(pageNo);
    if (it != pagesOnTheirWay_.end()) it->second = request;
}

void QVMeListController::pageArrived(std::uint32_t pageNo, std::int64_t mode, const std::optional<Page>& page) {
    pagesOnTheirWay_.erase(pageNo);
    removeAllHUDViews(false);
    const auto& table = tableView();
    if (!page) {
        // Data of a shape no list reads: as a failed load, without a message.
        if (mode == 0) {
            endRefresh();
            hidePlaceholder();
            showPlaceholder(7);
        }
        loadMore_->setState(QVLoadMore::kStateIdle);
        if (table) table->setTableFooterView(nullptr);
        return;
    }
    hidePlaceholder();
    const bool empty = page->rows.empty();
    // Only an empty first page shows the placeholder; an empty later one ends the list.
    if (empty && mode == 0) showPlaceholder(emptyPlaceholderType());
    currentModel_ = page;
    if (mode == 1) {
        dataSource_.insert(dataSource_.end(), page->rows.begin(), page->rows.end());
    } else {
        dataSource_ = page->rows;
        endRefresh();
    }
    if (table) table->reloadData();
    if (empty && mode == 1) {
        currentModel_->lastPageNo = currentModel_->pageNo;
        loadMore_->setState(QVLoadMore::kStateNoMoreData);
        if (table) table->setTableFooterView(loadMore_);
        return;
    }
    loadMore_->setState(page->lastPageNo == page->pageNo ? QVLoadMore::kStateNoMoreData : QVLoadMore::kStateIdle);
    if (table) table->setTableFooterView(nullptr);
}

void QVMeListController::pageFailed(std::int64_t mode, const base::Error& error) {
    removeAllHUDViews(false);
    if (mode == 0) endRefresh();
    const bool lastPage = !currentModel_ || currentModel_->lastPageNo == currentModel_->pageNo;
    if (lastPage) {
        loadMore_->setState(QVLoadMore::kStateNoMoreData);
    } else {
        loadMore_->setState(QVLoadMore::kStateIdle);
        if (tableView()) tableView()->setTableFooterView(nullptr);
    }
    if (mode == 0) {
        hidePlaceholder();
        const auto type = failurePlaceholderType(error);
        if (!type) {
            showPlaceholder(10);
            return;
        }
        showPlaceholder(*type);
    }
    dealWithError(&error);
}

void QVMeListController::showPlaceholder(std::int64_t type) {
    hidePlaceholder();
    errorView_ = QVMeErrorView::initWithType(type);
    errorView_->showErrorViewIn(view(), std::static_pointer_cast<QVMeErrowViewTypeProtocol>(selfOf(*this)));
}

void QVMeListController::hidePlaceholder() {
    if (!errorView_) return;
    errorView_->hideErrorView();
    errorView_.reset();
}

int QVMeListController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(dataSource_.size()); }

std::shared_ptr<QVMeBaseCell> QVMeListController::makeCell() {
    return makeMeCell<MeAttentionCell>(cellIdentifier());
}

void QVMeListController::fillCell(QVMeBaseCell& cell, const base::ObjectPtr& row) {
    if (auto attention = dynamic_cast<MeAttentionCell*>(&cell)) attention->setBelongType(1);
    cell.setData(row);
}

std::shared_ptr<ui::TableViewCell> QVMeListController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVMeBaseCell>(table.dequeueReusableCell(cellIdentifier()));
    if (!cell) {
        cell = makeCell();
        cell->setDelegate(std::static_pointer_cast<QVMeCellProtocol>(selfOf(*this)));
    }
    cell->setIndexPath(indexPath);
    const auto index = static_cast<std::size_t>(indexPath.row);
    if (index < dataSource_.size()) fillCell(*cell, dataSource_[index]);
    cell->setIsLastCell(index + 1 == dataSource_.size());
    return cell;
}

void QVMeListController::willDisplayCell(ui::TableView& table, ui::TableViewCell&, const ui::IndexPath& indexPath) {
    if (dataSource_.empty() || static_cast<std::size_t>(indexPath.row) + 1 != dataSource_.size() || isRefreshing()) {
        return;
    }
    loadMore_->setState(QVLoadMore::kStateIdle);
    table.setTableFooterView(loadMore_);
    const bool lastPage = !currentModel_ || currentModel_->lastPageNo == currentModel_->pageNo;
    if (lastPage) {
        if (table.rectForRowAtIndexPath(indexPath).origin.y > table.bounds().size.height - 64) {
            loadMore_->setState(QVLoadMore::kStateNoMoreData);
        } else {
            loadMore_->setState(QVLoadMore::kStateIdle);
            table.setTableFooterView(nullptr);
        }
        return;
    }
    if (dataSource_.size() > 10) {
        loadMore_->setState(QVLoadMore::kStateLoading);
        requestWithPageNumType(currentModel_->nextPageNo, 1);
    }
}

void QVMeListController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.row);
    if (index >= dataSource_.size()) return;
    tapRow(dataSource_[index]);
}

void QVMeListController::tapRow(const base::ObjectPtr& row) {
    if (hasGoIn_) return;
    hasGoIn_ = true;
    if (!isNetworkAvaliable()) {
        showTimedHUD(true, kMeNoNetwork);
        hasGoIn_ = false;
        return;
    }
    const std::string userId = userIdOf(row);
    if (userId.empty()) {
        hasGoIn_ = false;
        return;
    }
    auto model = std::dynamic_pointer_cast<MeAttentionInModel>(row);
    const std::string roomId = model ? meText(model->roomId) : std::string();
    if (model && opensRooms() && meText(model->state) == "1" && !roomId.empty() && userId != signedInUserId()) {
        QVAnalytics::shared().logEvent(roomEvent());
        if (auto navigator = QVApp::sharedApp().navigator()) {
            const std::string face = meText(model->faceUrl);
            navigator->navToRoomWithRoomID(roomId, face.empty() ? std::nullopt : std::optional<std::string>(face));
        }
        hasGoIn_ = false;
        return;
    }
    QVAnalytics::shared().logEvent(pageEvent());
    openPage(userId);
}

void QVMeListController::openPage(const std::string& userId) {
    std::weak_ptr<QVMeListController> weakSelf = selfOf(*this);
    enterRequest_ = QVFansGroupRequestManager::getEnterInfo(
        userId,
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

std::string QVMeListController::userIdOf(const base::ObjectPtr& row) const {
    auto model = std::dynamic_pointer_cast<MeAttentionInModel>(row);
    return model ? meText(model->userId) : std::string();
}

std::optional<int> QVMeListController::indexOfRow(const base::ObjectPtr& row) const {
    auto it = std::find(dataSource_.begin(), dataSource_.end(), row);
    if (it == dataSource_.end()) return std::nullopt;
    return static_cast<int>(it - dataSource_.begin());
}

void QVMeListController::deleteRow(const base::ObjectPtr& row) {
    const auto index = indexOfRow(row);
    if (!index) return;
    dataSource_.erase(dataSource_.begin() + *index);
    if (tableView()) tableView()->deleteRows({ui::IndexPath{0, *index}}, ui::TableViewRowAnimation::Top);
}

void QVMeListController::attent(QVMeBaseCell& cell) {
    const auto indexPath = tableView() ? tableView()->indexPathForCell(cell) : std::nullopt;
    if (!indexPath || static_cast<std::size_t>(indexPath->row) >= dataSource_.size()) return;
    auto row = dataSource_[static_cast<std::size_t>(indexPath->row)];
    auto model = std::dynamic_pointer_cast<MeAttentionInModel>(row);
    if (!model) return;
    if (!followEvent().empty()) QVAnalytics::shared().logEvent(followEvent());
    showChrysanthemumHUD(true);
    std::weak_ptr<QVMeListController> weakSelf = selfOf(*this);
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
                self->tableView()->reloadRows({ui::IndexPath{0, *index}}, ui::TableViewRowAnimation::Fade);
            }
        },
        [weakSelf](const base::Error& error) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            self->dealWithError(&error);
        });
}

void QVMeListController::cancelAttent(QVMeBaseCell& cell) {
    currentIndexPath_ = tableView() ? tableView()->indexPathForCell(cell) : std::nullopt;
    if (!currentIndexPath_ || static_cast<std::size_t>(currentIndexPath_->row) >= dataSource_.size()) return;
    confirmingRow_ = dataSource_[static_cast<std::size_t>(currentIndexPath_->row)];
    showTwiceConfirmSheet();
}

void QVMeListController::showTwiceConfirmSheet() {
    sheet_ = ui::ActionSheet::create("您要取消对TA的关注吗",
                                     std::static_pointer_cast<ui::ActionSheetDelegate>(selfOf(*this)), "取消", "确定");
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->actionSheetArray().push_back(sheet_);
    sheet_->showInView(view());
}

void QVMeListController::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    if (auto navigator = QVApp::sharedApp().navigator()) {
        std::erase_if(navigator->actionSheetArray(), [&sheet](const auto& shown) { return shown.get() == &sheet; });
    }
    if (sheet_.get() == &sheet) sheet_.reset();
    auto row = std::move(confirmingRow_);
    confirmingRow_.reset();
    auto model = std::dynamic_pointer_cast<MeAttentionInModel>(row);
    if (index != 0 || !model) return;
    showChrysanthemumHUD(true);
    std::weak_ptr<QVMeListController> weakSelf = selfOf(*this);
    auto parameters = base::Dictionary::make(
        {{"id", base::String::make(meText(model->userId))}, {"rid", base::String::make("0")}});
    QVMeRequestManager::cancelAttentionParam(
        parameters,
        [weakSelf, model] {
            auto self = weakSelf.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            if (self->deletesOnUnfollow() && self->type_ == 0) {
                self->deleteRow(model);
                if (self->dataSource_.empty()) self->refreshAction();
                return;
            }
            model->relation = base::String::make("0");
            if (auto index = self->indexOfRow(model); index && self->tableView()) {
                self->tableView()->reloadRows({ui::IndexPath{0, *index}}, ui::TableViewRowAnimation::Fade);
            }
        },
        [weakSelf](const base::Error& error) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            self->dealWithError(&error);
        });
}

void QVMeListController::gotoDiscoverPage() {
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->switchToHomeTab(1);
}

void QVMeListController::refreshCurrntPage() {
    showChrysanthemumHUD(true);
    refreshAction();
}
