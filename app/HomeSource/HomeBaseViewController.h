#pragma once

// The base list screen of the home tabs and the Me lists: a table made by
// initTableView() in viewDidLoad, a pull-to-refresh header over it (only for
// refreshType 0) whose pull runs refreshAction(), sends the refresh event of
// the screen's tab and marks the screen refreshing until endRefresh(); a
// search mode that others can end. Subclasses that show a panel of their own
// (the follow feed, Discover) take the table away after viewDidLoad.
// Main thread only; the header and the table are held by the screen.

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/BaseUI/BaseViewController.h"
#include "app/BaseUI/VUNRefreshTableHeaderDelegate.h"
#include "platform/ui/TableView.h"

class VUNRefreshTableHeaderView;

class HomeBaseViewController : public BaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public VUNRefreshTableHeaderDelegate {
public:
    // Which tab the screen is: picks the event a pull sends.
    enum TabbarType : std::int64_t { kTabHome = 0, kTabFind = 1, kTabRecommend = 2, kTabFollow = 3 };
    // The event of a tab type; empty for any other value.
    static std::string_view refreshEventName(std::int64_t tabbarType);

    HomeBaseViewController();
    ~HomeBaseViewController() override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    void setTableView(std::shared_ptr<ui::TableView> table) { tableView_ = std::move(table); }
    bool isRefreshing() const { return isRefreshing_; }
    std::int64_t tabbarType() const { return tabbarType_; }
    void setTabbarType(std::int64_t type) { tabbarType_ = type; }
    // 0: the table gets the pull-to-refresh header; anything else: none. Set before the view loads.
    std::int64_t refreshType() const { return refreshType_; }
    void setRefreshType(std::int64_t type) { refreshType_ = type; }
    const std::shared_ptr<VUNRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }

    // Makes tableView (default: a list over the whole view, fed by this screen).
    virtual void initTableView();
    // Loads the list; nothing here.
    virtual void refreshAction() {}
    // The load ended, well or not: the header goes back to rest.
    virtual void endRefresh();
    // Starts a refresh as a pull would, unless one runs.
    virtual void headerBeginRefreshing();

    bool isSearching() const { return searching_; }
    void setSearching(bool searching) { searching_ = searching; }
    // Enters search mode (the screens that search show their search here).
    virtual void beginSearch() { searching_ = true; }
    // Leaves search mode.
    virtual void endSearch() { searching_ = false; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // A header left pulled while no load runs goes back to rest.
    void viewDidAppear(bool animated) override;

    // The base table has no rows of its own.
    int numberOfRowsInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // The table's scroll events go to the header.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    void vunRefreshTableHeaderDidTriggerRefresh(ui::View& header) override;
    std::optional<bool> vunRefreshTableHeaderDataSourceIsLoading(ui::View& header) override;
    std::optional<std::shared_ptr<base::Date>> vunRefreshTableHeaderDataSourceLastUpdated(ui::View& header) override;

private:
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<VUNRefreshTableHeaderView> refreshHeaderView_;
    bool isRefreshing_ = false;
    bool searching_ = false;
    std::int64_t tabbarType_ = kTabHome;
    std::int64_t refreshType_ = 0;
};
