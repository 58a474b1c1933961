#pragma once

// The follow-feed tab's root: the followed anchors' new posts; a row opens
// the anchor's room through the navigator. Its tab item: "首页". It shows a
// feed panel of its own in place of the base table: the first load comes when
// the screen first shows; a failed load shows the network-error panel over
// the rows (its refresh loads again) and reports the error through
// dealWithError; a load that succeeds takes the panel away.

#include "app/HomeSource/HomeBaseViewController.h"

class QVHomeFollowViewController : public HomeBaseViewController {
public:
    QVHomeFollowViewController();
    ~QVHomeFollowViewController() override;

    std::shared_ptr<HomeFeedListView> feedListView() const override { return feedListView_; }
    void headerBeginRefreshing() override;
    // The error panel's refresh: the list loads again.
    void requestToReLoadData() override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

private:
    void requestFeed(HomeFeedListView::Loaded done);
    void didSelectFeedRow(const HomeFeedRow& row);
    void feedLoadEnded(const std::optional<base::Error>& error);

    bool loadedOnce_ = false;
    std::shared_ptr<HomeFeedListView> feedListView_;
};
