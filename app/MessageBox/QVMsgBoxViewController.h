#pragma once

// The message-box tab's root (its sessions come with the message centre).
// Its tab item: "消息". While it has no session it shows the no-messages
// placeholder, whose button goes to the Discover tab.

#include <memory>

#include "app/BaseUI/BaseViewController.h"
#include "app/HomeSource/QVHomeFollowErrorView.h"

class QVMsgBoxViewController : public BaseViewController, public QVHomeFollowErrorProtocol {
public:
    QVMsgBoxViewController();
    ~QVMsgBoxViewController() override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Shows the placeholder while there is no session.
    void reloadData();
    const std::shared_ptr<QVHomeFollowErrorView>& emptyView() const { return emptyView_; }

    // QVHomeFollowErrorProtocol: the placeholder's button.
    void goLookLive() override;

private:
    std::shared_ptr<QVHomeFollowErrorView> emptyView_;
};
