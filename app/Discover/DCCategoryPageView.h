#pragma once

// One Discover page: the anchors of a category, two cards a row, paged by the
// server ("hasNext") with the load-more footer at the end, refreshed by a
// pull. The first page's header may carry the banner. The page holds its one
// request and cancels it on a refresh, on cancelLoads() and when it goes away,
// so a late reply is never shown. A failed first load shows the network-error
// panel (its refresh loads again); a failed later page keeps the rows. Every
// failure goes to the failure handler. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseVUNRefreshView.h"
#include "platform/base/Error.h"
#include "platform/ui/TableView.h"

class BaseRequest;
class DCAnchorRow;
class DCAnchorViewModel;
class DCCycleBannerView;
class LoadErrorView;
class QVLoadMore;
class QVTableView;

class DCCategoryPageView : public BaseVUNRefreshView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    struct Handlers {
        std::function<void(const std::shared_ptr<DCAnchorViewModel>&)> selected;
        std::function<void(const base::Error&)> failed;
    };

    static std::shared_ptr<DCCategoryPageView> create(const gfx::Rect& frame, std::string categoryId,
                                                      Handlers handlers);
    DCCategoryPageView(const gfx::Rect& frame, std::string categoryId);
    ~DCCategoryPageView() override;

    const std::string& categoryId() const { return categoryId_; }
    // Null or nothing: no header.
    void setBannerView(std::shared_ptr<DCCycleBannerView> banner);
    const std::shared_ptr<DCCycleBannerView>& bannerView() const { return banner_; }

    // Loads page 1 the first time the page shows; later calls do nothing.
    void loadIfNeeded();
    bool hasStartedLoading() const { return startedLoading_; }
    // Page 1 again (what a pull does); the request in flight is dropped.
    void refreshAction() override;
    // The next page when the server has one and nothing loads.
    void loadNextPage();
    void cancelLoads();
    // The categories never came: the page shows the error panel and, instead
    // of loading its anchors, a pull or the panel's retry calls `reload`.
    void showIndexFailure(const base::Error& error, std::function<void()> reload);
    bool waitsForIndex() const { return static_cast<bool>(reloadIndex_); }

    const std::vector<std::shared_ptr<DCAnchorViewModel>>& viewModels() const { return models_; }
    bool hasNext() const { return hasNext_; }
    std::int64_t pageNo() const { return pageNo_; }
    bool isLoadingMore() const { return loadingMore_; }
    const std::shared_ptr<QVTableView>& tableView() const { return table_; }
    const std::shared_ptr<QVLoadMore>& loadMoreView() const { return footer_; }
    const std::shared_ptr<LoadErrorView>& errorView() const { return errorView_; }

    void layoutSubviews() override;

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    // The list's delegate is this page as a table delegate: the end of a drag
    // goes on to the refresh header, or no pull would ever load.
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    void build(Handlers handlers);
    void load(std::int64_t page);
    void pageArrived(std::int64_t page, const base::ObjectPtr& data);
    void pageFailed(std::int64_t page, const base::Error& error);
    void rebuildRows();
    void showErrorPanel(const base::Error& error);
    void hideErrorPanel();
    void updateFooter();

    std::string categoryId_;
    Handlers handlers_;
    std::shared_ptr<QVTableView> table_;
    std::shared_ptr<QVLoadMore> footer_;
    std::shared_ptr<LoadErrorView> errorView_;
    std::shared_ptr<DCCycleBannerView> banner_;
    std::shared_ptr<BaseRequest> request_;
    std::function<void()> reloadIndex_;
    std::vector<std::shared_ptr<DCAnchorViewModel>> models_;
    std::vector<std::shared_ptr<DCAnchorRow>> rows_;
    std::int64_t pageNo_ = 0;
    bool hasNext_ = false;
    bool loadingMore_ = false;
    bool startedLoading_ = false;
    // Tells a reply of the current load from a dropped one's.
    std::uint64_t loadSerial_ = 0;
};
