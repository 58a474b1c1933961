#pragma once

// The follow-feed tab's root: the followed anchors' new posts; a row opens
// the anchor's room through the navigator. Its tab item: "首页".

#include "app/HomeSource/HomeBaseViewController.h"

class QVHomeFollowViewController : public HomeBaseViewController {
public:
    QVHomeFollowViewController();
    ~QVHomeFollowViewController() override;

protected:
    void requestFeed(HomeFeedListView::Loaded done) override;
    void didSelectFeedRow(const HomeFeedRow& row) override;
};
