#pragma once

// The follow tab's root (tab item "首页", title "关注"): a thin host that
// stacks the feed list, the empty and error panel, the user's publish
// progress rows and the new-content bar, switches between the list and the
// panel as the list reports, shows the bar, and refreshes when the tab is
// selected again. Main thread only.

#include <cstdint>
#include <memory>

#include "app/HomeSource/Feed/QVHomeFollowView.h"
#include "app/HomeSource/HomeBaseViewController.h"
#include "app/HomeSource/QVHomeFollowErrorView.h"

namespace base {
class Timer;
}
class QVHomeFollowMsgView;
class QVHomeProgressContainerView;

class QVHomeFollowViewController : public HomeBaseViewController,
                                   public QVHomeFollowViewProtocol,
                                   public QVHomeFollowErrorProtocol {
public:
    static constexpr double kToastSeconds = 4.0;

    QVHomeFollowViewController();
    ~QVHomeFollowViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    // Re-selecting the tab: the list refreshes unless it loads already.
    void headerBeginRefreshing() override;

    void showFollowErrView();
    void hiddenFollowErrView() override;
    void setterErrViewType(std::int64_t type);
    void NotFollowPeople() override { setterErrViewType(1); }
    void NotFollowMsg() override { setterErrViewType(2); }
    void NotNetWork() override { setterErrViewType(3); }
    void showUpdateNum(std::int64_t count) override;
    void followViewDidAnswer() override;
    void msgHid();
    void goLookLive() override;
    void refreshPage() override;

    const std::shared_ptr<QVHomeFollowView>& listViewFollowing();
    const std::shared_ptr<QVHomeProgressContainerView>& pcView();
    const std::shared_ptr<QVHomeFollowErrorView>& followErrView();
    const std::shared_ptr<QVHomeFollowMsgView>& msgView();

private:
    std::shared_ptr<QVHomeFollowView> listViewFollowing_;
    std::shared_ptr<QVHomeProgressContainerView> pcView_;
    std::shared_ptr<QVHomeFollowErrorView> followErrView_;
    std::shared_ptr<QVHomeFollowMsgView> msgView_;
    std::shared_ptr<base::Timer> msgTimer_;
};
