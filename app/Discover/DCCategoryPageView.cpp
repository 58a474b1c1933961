#include "app/Discover/DCCategoryPageView.h"

#include "app/BaseUI/LoadErrorView.h"
#include "app/BaseUI/QVLoadMore.h"
#include "app/BaseUI/QVTableView.h"
#include "app/Discover/DCAnchorRowCell.h"
#include "app/Discover/DCAnchorViewModel.h"
#include "app/Discover/DCCycleBannerView.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Date.h"
#include "platform/gfx/Color.h"

namespace {
constexpr double kFooterHeight = 44;

std::int64_t dcNowMilliseconds() {
    return static_cast<std::int64_t>(base::Date::now()->timeIntervalSince1970() * 1000);
}
}  // namespace

std::shared_ptr<DCCategoryPageView> DCCategoryPageView::create(const gfx::Rect& frame, std::string categoryId,
                                                               Handlers handlers) {
    auto page = std::make_shared<DCCategoryPageView>(frame, std::move(categoryId));
    page->build(std::move(handlers));
    return page;
}

DCCategoryPageView::DCCategoryPageView(const gfx::Rect& frame, std::string categoryId)
    : BaseVUNRefreshView(frame), categoryId_(std::move(categoryId)) {}

DCCategoryPageView::~DCCategoryPageView() {
    if (request_) request_->cancel();
}

void DCCategoryPageView::build(Handlers handlers) {
    handlers_ = std::move(handlers);
    setBackgroundColor(gfx::Color::fromRgb(0xE6E6E6));
    table_ = QVTableView::create({0, 0, bounds().width(), bounds().height()});
    table_->setBackgroundColor(gfx::Color::fromRgb(0xE6E6E6));
    auto self = std::static_pointer_cast<DCCategoryPageView>(shared_from_this());
    table_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    addSubview(table_);
    footer_ = QVLoadMore::create({0, 0, bounds().width(), kFooterHeight});
    footer_->setHidden(true);
    table_->setTableFooterView(footer_);
    setupRefresh(table_);
}

void DCCategoryPageView::setBannerView(std::shared_ptr<DCCycleBannerView> banner) {
    banner_ = std::move(banner);
    table_->setTableHeaderView(banner_);
}

void DCCategoryPageView::loadIfNeeded() {
    if (startedLoading_) return;
    startedLoading_ = true;
    headerBeginRefreshing();
}

void DCCategoryPageView::refreshAction() {
    startedLoading_ = true;
    if (reloadIndex_) {
        reloadIndex_();
        return;
    }
    load(1);
}

void DCCategoryPageView::showIndexFailure(const base::Error& error, std::function<void()> reload) {
    cancelLoads();
    startedLoading_ = true;
    reloadIndex_ = std::move(reload);
    showErrorPanel(error);
}

void DCCategoryPageView::loadNextPage() {
    if (!hasNext_ || loadingMore_ || isRefreshing() || pageNo_ < 1) return;
    load(pageNo_ + 1);
}

void DCCategoryPageView::cancelLoads() {
    ++loadSerial_;
    if (request_) request_->cancel();
    request_.reset();
    loadingMore_ = false;
    if (isRefreshing()) endRefresh();
    updateFooter();
}

void DCCategoryPageView::load(std::int64_t page) {
    // One request at a time: a new load drops the one in flight.
    if (request_) request_->cancel();
    const std::uint64_t serial = ++loadSerial_;
    loadingMore_ = page > 1;
    if (loadingMore_) footer_->setState(QVLoadMore::kStateLoading);
    std::weak_ptr<DCCategoryPageView> weakSelf = std::static_pointer_cast<DCCategoryPageView>(shared_from_this());
    request_ = HomeRequestManager::getCategoryAnchors(
        categoryId_, page,
        [weakSelf, serial, page](const base::ObjectPtr& data) {
            auto self = weakSelf.lock();
            if (self && self->loadSerial_ == serial) self->pageArrived(page, data);
        },
        [weakSelf, serial, page](const base::Error& error) {
            auto self = weakSelf.lock();
            if (self && self->loadSerial_ == serial) self->pageFailed(page, error);
        });
}

void DCCategoryPageView::pageArrived(std::int64_t page, const base::ObjectPtr& data) {
    request_.reset();
    loadingMore_ = false;
    // A reply of another shape is an empty last page.
    auto items = qv_objectForKey<base::Array>(data, "items");
    const std::int64_t stamp = longLongForKey(data, "timestamp");
    const std::int64_t now = stamp > 0 ? stamp : dcNowMilliseconds();
    if (page == 1) models_.clear();
    if (items) {
        for (const auto& entry : *items)
            if (auto model = DCAnchorViewModel::make(entry, now)) models_.push_back(std::move(model));
    }
    pageNo_ = page;
    hasNext_ = items && boolForKey(data, "hasNext");
    rebuildRows();
    hideErrorPanel();
    updateFooter();
    table_->reloadData();
    if (page == 1) endRefresh();
}

void DCCategoryPageView::pageFailed(std::int64_t page, const base::Error& error) {
    request_.reset();
    loadingMore_ = false;
    if (page == 1) {
        endRefresh();
        if (models_.empty()) showErrorPanel(error);
    }
    updateFooter();
    if (handlers_.failed) handlers_.failed(error);
}

void DCCategoryPageView::rebuildRows() {
    rows_.clear();
    for (std::size_t i = 0; i < models_.size(); i += 2) {
        auto row = std::make_shared<DCAnchorRow>();
        row->left = models_[i];
        if (i + 1 < models_.size()) row->right = models_[i + 1];
        rows_.push_back(std::move(row));
    }
}

void DCCategoryPageView::updateFooter() {
    footer_->setHidden(models_.empty());
    if (loadingMore_) return;
    footer_->setState(hasNext_ ? QVLoadMore::kStateIdle : QVLoadMore::kStateNoMoreData);
}

void DCCategoryPageView::showErrorPanel(const base::Error& error) {
    if (!errorView_) {
        errorView_ = LoadErrorView::create({0, 0, bounds().width(), bounds().height()});
        errorView_->setDelegate(std::static_pointer_cast<LoadErrorViewProtocol>(
            std::static_pointer_cast<DCCategoryPageView>(shared_from_this())));
    }
    errorView_->setErrorCode(error.code);
    errorView_->setFrame({0, 0, bounds().width(), bounds().height()});
    errorView_->setHidden(false);
    // Inside the list, so a pull still reaches its header.
    table_->addSubview(errorView_);
}

void DCCategoryPageView::hideErrorPanel() {
    if (!errorView_) return;
    errorView_->removeFromSuperview();
    errorView_->setHidden(true);
}

void DCCategoryPageView::layoutSubviews() {
    BaseVUNRefreshView::layoutSubviews();
    table_->setFrame(bounds());
    if (errorView_ && errorView_->superview()) errorView_->setFrame(bounds());
}

int DCCategoryPageView::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(rows_.size()); }

std::shared_ptr<ui::TableViewCell> DCCategoryPageView::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<DCAnchorRowCell>(table.dequeueReusableCell(DCAnchorRowCell::kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<DCAnchorRowCell>();
        std::weak_ptr<DCCategoryPageView> weakSelf = std::static_pointer_cast<DCCategoryPageView>(shared_from_this());
        cell->setTapped([weakSelf](const std::shared_ptr<DCAnchorViewModel>& model) {
            auto self = weakSelf.lock();
            if (self && self->handlers_.selected) self->handlers_.selected(model);
        });
    }
    cell->setIndexPath(path);
    if (path.row >= 0 && static_cast<std::size_t>(path.row) < rows_.size())
        cell->setData(rows_[static_cast<std::size_t>(path.row)]);
    return cell;
}

std::optional<double> DCCategoryPageView::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) {
    return DCAnchorRowCell::rowHeight(table.bounds().width());
}

void DCCategoryPageView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) {
    BaseVUNRefreshView::scrollViewDidEndDragging(scrollView, decelerate);
}

void DCCategoryPageView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    BaseVUNRefreshView::scrollViewDidEndDecelerating(scrollView);
}

void DCCategoryPageView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    BaseVUNRefreshView::scrollViewDidScroll(scrollView);
    // Near the end: the next page.
    const double bottom = scrollView.contentOffset().y + scrollView.bounds().height();
    if (hasNext_ && bottom > scrollView.contentSize().height - kFooterHeight) loadNextPage();
}
