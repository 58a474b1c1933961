#include "app/FansGroup/Community/QVCommunityViewController.h"

#include "app/FansGroup/Community/QVCommunityDataSource.h"
#include "app/FansGroup/Community/QVCommunityWealthObject.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Room/Guardian/RMHonorRollViewController.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/RedPacket/Views/QVRedEnvelopesSendView.h"
#include "platform/base/ClassRegistration.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

QV_REGISTER_CLASS(QVCommunityViewController)

std::shared_ptr<QVCommunityViewController> QVCommunityViewController::initWithUserRole(std::uint64_t role) {
    auto page = std::make_shared<QVCommunityViewController>();
    page->userRole = role;
    return page;
}

QVCommunityViewController::~QVCommunityViewController() {
    if (communityView_) communityView_->stopTimer();
}

void QVCommunityViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("社团");
    addCommunityView();
}

void QVCommunityViewController::addCommunityView() {
    const auto screen = ui::Screen::main().bounds();
    communityView_ = QVCommunityView::create({0, 64, screen.width(), screen.height() - 64});
    communityView_->delegate = std::static_pointer_cast<QVCommunityViewController>(shared_from_this());
    communityView_->setUserRole(userRole);
    if (auto id = roomObj ? roomObj->roomID() : nullptr) communityView_->setRoomId(id->utf8());
    communityView_->loadData();
    communityView_->setSendPaperEnabled(sendHongBao);
    view()->addSubview(communityView_);
}

void QVCommunityViewController::clickLevel() {
    auto roll = RMHonorRollViewController::create();
    roll->categoryType = 4;
    roll->roomObject = roomObj;
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToViewController(roll, true);
}

void QVCommunityViewController::clickSendHongBao() {
    auto composer = QVRedEnvelopesSendView::create();
    auto wealth = communityView_ ? communityView_->dataSource()->getCommunityWealthObject() : nullptr;
    composer->setTotalCoin(wealth ? wealth->wealth : 0);
    composer->showInView(view());
    std::weak_ptr<QVCommunityViewController> weak = std::static_pointer_cast<QVCommunityViewController>(shared_from_this());
    composer->sendHongBaoSuccessBlock = [weak] {
        auto page = weak.lock();
        auto nav = page ? page->navigationController() : nullptr;
        if (nav) nav->popViewController(true);
    };
}
