#include "app/HomeSource/HomeBaseViewController.h"

#include "app/BaseUI/LoadErrorView.h"
#include "app/BaseUI/QVTableView.h"
#include "app/BaseUI/VUNRefreshTableHeaderView.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/base/Date.h"
#include "platform/ui/View.h"

namespace {
constexpr double kHomeOffsetToRefresh = 60;
}

std::string_view HomeBaseViewController::refreshEventName(std::int64_t tabbarType) {
    switch (tabbarType) {
    case kTabHome: return "refresh_homepage";
    case kTabFind: return "refresh_findpage";
    case kTabRecommend: return "refresh_recommendpage";
    case kTabFollow: return "refresh_followpage";
    default: return {};
    }
}

HomeBaseViewController::HomeBaseViewController() = default;
HomeBaseViewController::~HomeBaseViewController() = default;

void HomeBaseViewController::initTableView() {
    auto table = QVTableView::create(view()->bounds());
    auto self = std::static_pointer_cast<HomeBaseViewController>(shared_from_this());
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(table);
    tableView_ = table;
}

void HomeBaseViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The rows start below the bar, not under it.
    setEdgesForExtendedLayout(0);
    const auto& root = view();
    root->setBackgroundColor(QVColorFromHex(0xE6E6E6));
    initTableView();
    if (refreshType_ == 0 && tableView_) {
        const double height = tableView_->bounds().height();
        auto header = VUNRefreshTableHeaderView::create({0, -height, tableView_->bounds().width(), height});
        header->setOffsetToRefresh(kHomeOffsetToRefresh);
        header->setDelegate(std::static_pointer_cast<HomeBaseViewController>(shared_from_this()));
        header->setScrollViewOriginalInset(tableView_->contentInset());
        tableView_->addSubview(header);
        header->refreshLastUpdatedDate();
        refreshHeaderView_ = header;
    }
    if (const auto& panel = loadErrorView()) panel->setFrame(root->bounds());
}

void HomeBaseViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    if (tableView_ && tableView_->superview() == view()) tableView_->setFrame(view()->bounds());
}

void HomeBaseViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    if (!isRefreshing_ && refreshHeaderView_ && tableView_) refreshHeaderView_->vunRefreshScrollViewReset(*tableView_);
}

void HomeBaseViewController::endRefresh() {
    isRefreshing_ = false;
    if (refreshHeaderView_ && tableView_)
        refreshHeaderView_->vunRefreshScrollViewDataSourceDidFinishedLoading(*tableView_);
}

void HomeBaseViewController::headerBeginRefreshing() {
    loadViewIfNeeded();
    if (isRefreshing_ || !refreshHeaderView_ || !tableView_) return;
    refreshHeaderView_->vunForcusRefreshScrollView(*tableView_);
}

std::shared_ptr<ui::TableViewCell> HomeBaseViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                 const ui::IndexPath&) {
    return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "HomeBaseCell");
}

void HomeBaseViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (refreshHeaderView_) refreshHeaderView_->vunRefreshScrollViewDidScroll(scrollView);
}

void HomeBaseViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (refreshHeaderView_) refreshHeaderView_->vunRefreshScrollViewDidEndDragging(scrollView);
}

void HomeBaseViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (refreshHeaderView_) refreshHeaderView_->vunRefreshScrollViewDidEndDecelerating(scrollView);
}

void HomeBaseViewController::vunRefreshTableHeaderDidTriggerRefresh(ui::View&) {
    // Marked first, so a load that ends at once is not left marked running.
    isRefreshing_ = true;
    refreshAction();
    if (auto name = refreshEventName(tabbarType_); !name.empty()) QVAnalytics::shared().logEvent(name);
}

std::optional<bool> HomeBaseViewController::vunRefreshTableHeaderDataSourceIsLoading(ui::View&) {
    return isRefreshing_;
}

std::optional<std::shared_ptr<base::Date>> HomeBaseViewController::vunRefreshTableHeaderDataSourceLastUpdated(
    ui::View&) {
    return base::Date::now();
}
