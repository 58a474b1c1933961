#pragma once

#include <memory>

#include "app/BaseUI/LoadErrorViewProtocol.h"
#include "app/BaseUI/VUNRefreshTableHeaderDelegate.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

class VUNRefreshTableHeaderView;

// The base of list panels that reload when pulled: it owns one refresh header
// for its list and turns the header's events into two hooks, refreshAction()
// (load) and endRefresh() (the load ended, well or not). A subclass makes
// the panel its list's delegate so that the scroll events reach the header.
class BaseVUNRefreshView : public ui::View,
                           public VUNRefreshTableHeaderDelegate,
                           public ui::ScrollViewDelegate,
                           public LoadErrorViewProtocol {
public:
    static constexpr double kOffsetToRefresh = 60;

    static std::shared_ptr<BaseVUNRefreshView> create(const gfx::Rect& frame);
    explicit BaseVUNRefreshView(const gfx::Rect& frame);

    // Attaches a header to the list (replacing an earlier one); nothing for no list.
    void setupRefresh(const std::shared_ptr<ui::ScrollView>& scrollView);
    void headerRereshing();
    // A refresh the user did not pull for; nothing while one runs.
    void headerBeginRefreshing();
    // Loads the panel's data; nothing here.
    virtual void refreshAction() {}
    // Subclasses call it when a load has ended, whether it succeeded or not.
    virtual void endRefresh();
    void reloadTableViewDataSource();
    void doneLoadingTableViewData();

    // LoadErrorViewProtocol: the error panel's retry loads again.
    void requestToReLoadData() override;

    // ScrollViewDelegate
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    // VUNRefreshTableHeaderDelegate
    void vunRefreshTableHeaderDidTriggerRefresh(ui::View& header) override;
    std::optional<bool> vunRefreshTableHeaderDataSourceIsLoading(ui::View& header) override;
    std::optional<std::shared_ptr<base::Date>> vunRefreshTableHeaderDataSourceLastUpdated(ui::View& header) override;

    bool isRefreshing() const { return isRefreshing_; }
    void setIsRefreshing(bool refreshing) { isRefreshing_ = refreshing; }
    const std::shared_ptr<VUNRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }

private:
    std::shared_ptr<ui::ScrollView> scrollView_;
    bool isRefreshing_ = false;
    std::shared_ptr<VUNRefreshTableHeaderView> refreshHeaderView_;
};
