// The room as host of its community tab: the tab's page, its eight actions,
// the guide to it and the calls the room makes on it.

#include <chrono>
#include <mutex>

#include "app/FansGroup/Community/QVCommunityDataSource.h"
#include "app/FansGroup/Community/QVCommunityMedalView.h"
#include "app/FansGroup/Community/QVCommunityPopoverContents.h"
#include "app/FansGroup/Community/QVCommunityView.h"
#include "app/FansGroup/Community/QVCommunityWealthObject.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/Room/Controllers/RMLivehouseViewController.h"
#include "app/Room/RedPacket/Views/QVRedEnvelopesSendView.h"
#include "app/Tools/Views/QVPopContainerView.h"
#include "app/Tools/Views/QVPopoverView.h"
#include "platform/base/DispatchQueue.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/Screen.h"

void RMLivehouseViewController::registerCommunityPage() {
    static std::once_flag once;
    std::call_once(once, [] {
        QVRoomTabContainerView::setPageMaker(QVRoomTabContainerView::Community,
                                             [](const gfx::Rect& frame, bool) -> std::shared_ptr<ui::View> {
                                                 return QVCommunityView::create(frame);
                                             });
    });
}

std::shared_ptr<QVCommunityView> RMLivehouseViewController::communityView() const {
    return tabContainerView_ ? std::dynamic_pointer_cast<QVCommunityView>(tabContainerView_->communityView()) : nullptr;
}

void RMLivehouseViewController::initCommunityActions() {
    auto community = communityView();
    if (!community) return;
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    std::weak_ptr<QVCommunityView> weakCommunity = community;
    community->sendPaperAction = [weak, weakCommunity] {
        auto self = weak.lock();
        auto page = weakCommunity.lock();
        if (!self || !page) return;
        auto composer = QVRedEnvelopesSendView::create();
        auto wealth = page->dataSource()->getCommunityWealthObject();
        composer->setTotalCoin(wealth ? wealth->wealth : 0);
        composer->showInView(self->view());
    };
    community->levelRankAction = [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (!self->mealRankView_) {
            const auto screen = ui::Screen::main().bounds().size;
            const double player = self->playerView_ ? self->playerView_->frame().size.height : 0;
            self->mealRankView_ =
                QVCommunityMedalView::create({0, screen.height, screen.width, screen.height - player}, self->anchorID());
        }
        self->mealRankView_->refreshData();
        self->popContainerView_->showPopView(self->mealRankView_, self->view(), nullptr);
    };
    community->updateRedBadgeAction = [weak](std::int64_t count) {
        auto self = weak.lock();
        if (!self || !self->tabContainerView_) return;
        auto& tabs = *self->tabContainerView_;
        if (tabs.currentTab() != QVRoomTabContainerView::Community)
            tabs.setShowNotify(count > 0, QVRoomTabContainerView::Community);
        if (count == 0) tabs.setShowNotify(false, QVRoomTabContainerView::Community);
    };
    community->showLevelToast = [weak](const std::string& text) {
        if (auto self = weak.lock()) self->showHUDInQueue(text);
    };
    community->wealthAction = [weak](const std::shared_ptr<base::Dictionary>& data) {
        auto self = weak.lock();
        if (self && self->hongbaoController_) self->hongbaoController_->hongbaoInit(data);
    };
    community->goRechargeAction = [weak] {
        if (auto self = weak.lock()) self->goRecharge();
    };
    community->loginAction = [weak] {
        if (auto self = weak.lock()) self->goLogin();
    };
    community->playTaskSuccessAnimation = [weak](const std::string& colour) {
        if (auto self = weak.lock()) self->playTaskSuccessAnimation(colour);
    };
}

void RMLivehouseViewController::showCommunityGuide() {
    // A live house has no community tab.
    if (isLiveHouse() || UserGlobalSetting::hadShowCommunityGuide()) return;
    auto tab = tabContainerView_ ? tabContainerView_->tabViewForType(QVRoomTabContainerView::Community) : nullptr;
    if (!tab) return;
    UserGlobalSetting::setShowCommunityGuide();
    auto toast = QVCommunityToastContentView::create({0, 0, 0, 30}, typeset::AttributedString::make("新增多人任务"));
    auto popover = QVPopoverView::initWithContentView(toast);
    popover->setPopoverColor(gfx::Color::blackColor().withAlpha(0.6));
    popover->popFromView(tab);
    communityGuide_ = popover;
    std::weak_ptr<QVPopoverView> weakPopover = popover;
    base::DispatchQueue::main().after(std::chrono::seconds(5), [weakPopover] {
        auto shown = weakPopover.lock();
        if (shown && shown->popoverVisiable()) shown->dismissWithAnimated(true);
    });
}

void RMLivehouseViewController::messageConrollerDidRecieveGrabedRedpackMessage(const Body& body, std::uint64_t) {
    // A live house counts no grabbed packets.
    if (isLiveHouse() || !body) return;
    if (auto community = communityView()) community->setUserGrabedRedpack(body);
}

void RMLivehouseViewController::hongBaoStatusChanges(bool enabled) {
    if (auto community = communityView()) community->setSendPaperEnabled(enabled);
}
