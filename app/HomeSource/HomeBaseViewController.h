#pragma once

// The base list screen of the home tabs (the follow feed and Discover derive
// from it): a pull-to-refresh list filled by the subclass's feed request, a
// search mode that others can end, and the refresh of a re-tapped tab. A
// failed load shows the base screen's network-error panel over the list (its
// refresh button loads again) and reports the error through dealWithError;
// a load that succeeds takes the panel away.

#include <functional>
#include <memory>

#include "app/BaseUI/BaseViewController.h"
#include "app/HomeSource/HomeFeedListView.h"

class HomeBaseViewController : public BaseViewController {
public:
    HomeBaseViewController();
    ~HomeBaseViewController() override;

    bool isSearching() const { return searching_; }
    void setSearching(bool searching) { searching_ = searching; }
    // Leaves search mode.
    virtual void endSearch();
    // Starts a pull-to-refresh of the list unless one runs.
    virtual void headerBeginRefreshing();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // The list loads the first time the screen shows, not only when pulled.
    void viewDidAppear(bool animated) override;
    const std::shared_ptr<HomeFeedListView>& feedListView() const { return feedListView_; }
    // The error panel's refresh: the list loads again.
    void requestToReLoadData() override;

protected:
    // Loads the rows (default: none).
    virtual void requestFeed(HomeFeedListView::Loaded done);
    // A tapped row (default: nothing).
    virtual void didSelectFeedRow(const HomeFeedRow&) {}

private:
    void feedLoadEnded(const std::optional<base::Error>& error);

    bool searching_ = false;
    bool loadedOnce_ = false;
    std::shared_ptr<HomeFeedListView> feedListView_;
};
