#pragma once

// The Discover tab's root: the public square feed; a row opens its room
// through the navigator. Its tab item: "发现" (string table "QuenVar").

#include "app/HomeSource/HomeBaseViewController.h"

class QVDiscoverViewController : public HomeBaseViewController {
public:
    QVDiscoverViewController();
    ~QVDiscoverViewController() override;

protected:
    void requestFeed(HomeFeedListView::Loaded done) override;
    void didSelectFeedRow(const HomeFeedRow& row) override;
};
