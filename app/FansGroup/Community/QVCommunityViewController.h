#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/BaseUI/BaseViewController.h"
#include "app/FansGroup/Community/QVCommunityView.h"

class RoomObject;

// The full-screen "社团" page of the phone-broadcast room: one community
// panel under the bar; its level row opens the room's honor roll on the
// consume board and its pond row the red-packet composer. Main thread.
class QVCommunityViewController : public BaseViewController, public QVCommunityVCDelegate {
    QV_CLASS(QVCommunityViewController, BaseViewController)
public:
    static std::shared_ptr<QVCommunityViewController> initWithUserRole(std::uint64_t role);
    ~QVCommunityViewController() override;

    void viewDidLoad() override;
    void addCommunityView();
    void clickLevel() override;
    void clickSendHongBao() override;

    const std::shared_ptr<QVCommunityView>& communityView() const { return communityView_; }
    std::uint64_t userRole = 0;
    std::shared_ptr<RoomObject> roomObj;
    std::string anchorID;
    bool sendHongBao = false;

private:
    std::shared_ptr<QVCommunityView> communityView_;
};
