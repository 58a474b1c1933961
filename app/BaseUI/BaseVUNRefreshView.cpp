#include "app/BaseUI/BaseVUNRefreshView.h"

#include "app/BaseUI/VUNRefreshTableHeaderView.h"
#include "platform/base/Date.h"

std::shared_ptr<BaseVUNRefreshView> BaseVUNRefreshView::create(const gfx::Rect& frame) {
    return std::make_shared<BaseVUNRefreshView>(frame);
}

BaseVUNRefreshView::BaseVUNRefreshView(const gfx::Rect& frame) : ui::View(frame) {}

void BaseVUNRefreshView::setupRefresh(const std::shared_ptr<ui::ScrollView>& scrollView) {
    if (!scrollView) return;
    scrollView_ = scrollView;
    const double height = scrollView->bounds().height();
    auto header = VUNRefreshTableHeaderView::create({0, -height, frame().width(), height});
    header->setOffsetToRefresh(kOffsetToRefresh);
    header->setDelegate(std::dynamic_pointer_cast<BaseVUNRefreshView>(self()));
    header->setScrollViewOriginalInset(scrollView->contentInset());
    if (refreshHeaderView_) refreshHeaderView_->removeFromSuperview();
    scrollView->addSubview(header);
    refreshHeaderView_ = header;
    header->refreshLastUpdatedDate();
}

void BaseVUNRefreshView::headerRereshing() {
    isRefreshing_ = true;
    refreshAction();
}

void BaseVUNRefreshView::headerBeginRefreshing() {
    if (isRefreshing_ || !refreshHeaderView_ || !scrollView_) return;
    refreshHeaderView_->vunForcusRefreshScrollView(*scrollView_);
}

void BaseVUNRefreshView::endRefresh() {
    isRefreshing_ = false;
    doneLoadingTableViewData();
}

void BaseVUNRefreshView::requestToReLoadData() { refreshAction(); }

void BaseVUNRefreshView::reloadTableViewDataSource() {
    isRefreshing_ = true;
    refreshAction();
}

void BaseVUNRefreshView::doneLoadingTableViewData() {
    isRefreshing_ = false;
    if (refreshHeaderView_ && scrollView_) refreshHeaderView_->vunRefreshScrollViewDataSourceDidFinishedLoading(*scrollView_);
}

void BaseVUNRefreshView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (refreshHeaderView_) refreshHeaderView_->vunRefreshScrollViewDidScroll(scrollView);
}

void BaseVUNRefreshView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool /*decelerate*/) {
    if (refreshHeaderView_) refreshHeaderView_->vunRefreshScrollViewDidEndDragging(scrollView);
}

void BaseVUNRefreshView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (refreshHeaderView_) refreshHeaderView_->vunRefreshScrollViewDidEndDecelerating(scrollView);
}

void BaseVUNRefreshView::vunRefreshTableHeaderDidTriggerRefresh(ui::View&) { reloadTableViewDataSource(); }

std::optional<bool> BaseVUNRefreshView::vunRefreshTableHeaderDataSourceIsLoading(ui::View&) { return isRefreshing_; }

std::optional<std::shared_ptr<base::Date>> BaseVUNRefreshView::vunRefreshTableHeaderDataSourceLastUpdated(ui::View&) {
    return base::Date::now();
}
