#pragma once

// The base list screen of the home tabs (the follow feed and Discover derive
// from it): a search mode that others can end, and a refresh hook for the
// re-tapped tab. The lists fill in the hooks.

#include "app/BaseUI/BaseViewController.h"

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

private:
    bool searching_ = false;
};
