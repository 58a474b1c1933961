#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/BaseUI/VUNRefreshTableHeaderDelegate.h"
#include "platform/base/Object.h"
#include "platform/ui/TableView.h"

class BaseRequest;
class QVLoadMore;
class QVTableView;
class VUNRefreshTableHeaderView;

namespace basescreens {

// "主播列表": the stand-in's category anchors 20 a page under a translucent
// bar, pulled to refresh (60 points), paged by a footer that ends in
// "没有更多内容", with the error panel when a load fails.
class AnchorListController : public BaseViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public VUNRefreshTableHeaderDelegate {
public:
    static constexpr double kRowHeight = 60;

    AnchorListController();

    void viewDidLoad() override;
    void requestToReLoadData() override;

    // TableViewDataSource
    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    // TableViewDelegate
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    // VUNRefreshTableHeaderDelegate
    void vunRefreshTableHeaderDidTriggerRefresh(ui::View&) override;
    std::optional<bool> vunRefreshTableHeaderDataSourceIsLoading(ui::View&) override { return loading_; }
    std::optional<std::shared_ptr<base::Date>> vunRefreshTableHeaderDataSourceLastUpdated(ui::View&) override;

private:
    void load(int page);
    void loaded(int page, const base::ObjectPtr& data);
    void failed(int page, const base::Error& error);
    void endLoad();

    std::shared_ptr<QVTableView> table_;
    std::shared_ptr<VUNRefreshTableHeaderView> header_;
    std::shared_ptr<QVLoadMore> footer_;
    std::shared_ptr<BaseRequest> request_;
    std::vector<base::ObjectPtr> anchors_;
    int page_ = 0;
    bool hasNext_ = true;
    bool loading_ = false;
    bool refreshing_ = false;
};

}  // namespace basescreens
