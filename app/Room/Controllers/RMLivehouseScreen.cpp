// The live-house room's screen services: full screen, the text HUD and its
// queue, the audience tab's title, tab taps, who the anchor is, pop-ups,
// recharge and the anchor feed at first entry.
#include <spdlog/spdlog.h>

#include <cmath>

#include "app/FansGroup/Community/QVCommunityView.h"
#include "app/LiveHouse/Views/LuckPresentMessageBoxView.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Recharge/InAppPurchasesViewController.h"
#include "app/Room/Controllers/QVGiftViewManager.h"
#include "app/Room/Controllers/QVStarManager.h"
#include "app/Room/Controllers/RMLivehouseViewController.h"
#include "app/Room/GiftEffect/QVEffectView.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Room/Views/PresentVerticalView.h"
#include "app/Tools/ToolsHelper.h"
#include "app/Tools/Views/QVPopContainerView.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

std::string screenText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::function<void(bool)>& livehouseFullScreenAllowance() {
    static std::function<void(bool)> allowance;
    return allowance;
}

} // namespace

bool RMLivehouseViewController::isFullScreen() const { return playerView_ && playerView_->isFullScreen(); }

void RMLivehouseViewController::toggleFullScreen() {
    if (!playerView_) return;
    view()->endEditing(true);
    const bool entering = !playerView_->isFullScreen();
    if (entering) base::NotificationCenter::defaultCenter().post("kDidEnterFullScreen");
    interfaceOrientationMask_ = entering ? ui::OrientationMask::LandscapeRight : ui::OrientationMask::Portrait;
    const auto target = entering ? ui::InterfaceOrientation::LandscapeRight : ui::InterfaceOrientation::Portrait;
    playerView_->setIsFullScreen(entering);
    if (effectView_) {
        const auto screen = view()->window() ? view()->window()->bounds().size : view()->bounds().size;
        const gfx::Size size = entering ? playerView_->size()
                                        : gfx::Size{std::min(screen.width, screen.height), std::max(screen.width, screen.height)};
        effectView_->setEffectFrame({0, 0, size.width, size.height});
    }
    hidePresentView();
    if (luckBox_) {
        const auto center = view()->bounds().center();
        luckBox_->setCenter({center.y, center.x - 60});
    }
    auto avatar = avatarView_;
    ui::View::animate(entering ? 0.1 : 0.3, 0, ui::AnimationOptions::BeginFromCurrentState, [avatar, entering] {
        if (avatar) avatar->setAlpha(entering ? 0 : 1);
    });
    view()->bringSubviewToFront(playerView_);
    if (effectView_) view()->bringSubviewToFront(effectView_);
    if (luckBox_) view()->bringSubviewToFront(luckBox_);
    if (auto window = view()->window(); window && window->interfaceOrientation() != target) {
        ui::Window::setDeviceOrientation(target);
        window->controllersChanged(true);
    }
    hideSendStarView();
}

void RMLivehouseViewController::viewWillAppear(bool animated) {
    RMRoomViewController::viewWillAppear(animated);
    if (auto& allowance = livehouseFullScreenAllowance()) allowance(true);
}

void RMLivehouseViewController::viewWillDisappear(bool animated) {
    RMRoomViewController::viewWillDisappear(animated);
    if (starManager_) starManager_->clearMemory();
    // The manager keeps reporting to the room while it shows again.
    if (starManager_) starManager_->setStarDelegate(std::static_pointer_cast<QVStarDelegate>(selfPtr()));
    if (auto& allowance = livehouseFullScreenAllowance()) allowance(false);
}

void RMLivehouseViewController::setFullScreenAllowance(std::function<void(bool allowed)> allowance) {
    livehouseFullScreenAllowance() = std::move(allowance);
}

// ---- text messages

void RMLivehouseViewController::popupMessage(const std::string& text, std::uint64_t presentStyle) {
    double offset = 0;
    if (presentStyle & 1) {
        const double height = view()->bounds().size.height;
        offset = (height - (isFullScreen() ? 50 : 93)) - height / 2;
    }
    popupMessageOffsetY(text, offset);
}

void RMLivehouseViewController::popupMessageOffsetY(const std::string& text, double offsetY) {
    if (!isRoomOpened()) return;
    if (hudTimer_) hudTimer_->invalidate();
    hudTimer_ = nullptr;
    dismissHUD();
    auto hud = ui::ProgressHUD::showHUDAddedTo(view(), true);
    hud->setMode(ui::ProgressHUDMode::Text);
    hud->setLabelText(text);
    hud->setBezelCornerRadius(2.5);
    hud->setMargin(10);
    hud->setXOffset(0);
    hud->setYOffset(offsetY);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setBlocksTouches(false);
    hud->setUserInteractionEnabled(false);
    hud_ = hud;
    spdlog::info("live house {}: {}", RMRoomViewController::roomID(), text);
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    hudTimer_ = base::Timer::scheduled(base::fromSeconds(kHUDSeconds), false, [weak](base::Timer&) {
        if (auto room = weak.lock()) {
            room->hudTimer_ = nullptr;
            room->dismissHUD();
        }
    });
}

void RMLivehouseViewController::dismissHUD() {
    if (hud_) hud_->hide(true);
    hud_ = nullptr;
}

void RMLivehouseViewController::showHUDInQueue(const std::string& text) {
    if (!ui::ProgressHUD::allHUDsForView(*view()).empty()) {
        auto self = selfPtr();
        base::DispatchQueue::main().after(std::chrono::milliseconds(static_cast<int>(kHUDQueueSeconds * 1000)),
                                          [self, text] { self->showHUDInQueue(text); });
        return;
    }
    popupMessage(text, 1);
}

// ---- the audience tab's title and the tabs

void RMLivehouseViewController::setTabTitleWithOnlineFansCount(std::int64_t count) {
    std::string number = ToolsHelper::shortFansCount(count);
    if (number.empty()) number = "0";
    if (!isLiveHouse()) {
        // A show room always shows its count.
        auto title = typeset::AttributedString::make("观众(" + number + ")", {typeset::Font::systemFont(14), std::nullopt});
        title->setFont({2, title->length() - 2}, typeset::Font::systemFont(10));
        tabContainerView_->setTitle(std::shared_ptr<const typeset::AttributedString>(title), QVRoomTabContainerView::Audience);
        if (room()) room()->onlineNum = count;
        return;
    }
    const bool artists = room() && room()->lhType() == 9;
    const std::string word = artists ? "艺人/观众" : "观众";
    if (room() && room()->roomInfoObject && room()->roomInfoObject->ucShow) {
        auto title = typeset::AttributedString::make(word + "(" + number + ")",
                                                     {typeset::Font::systemFont(14), std::nullopt});
        const auto start = typeset::AttributedString(word).length();
        title->setFont({start, title->length() - start}, typeset::Font::systemFont(10));
        tabContainerView_->setTitle(std::shared_ptr<const typeset::AttributedString>(title), QVRoomTabContainerView::Audience);
    } else {
        tabContainerView_->setTitle(word, QVRoomTabContainerView::Audience);
    }
    if (room()) room()->onlineNum = count;
}

void RMLivehouseViewController::tabContainerDidTapTab(std::uint64_t type) {
    if (type != 0) {
        tabContainerView_->setShowNotify(false, type);
        if (type & QVRoomTabContainerView::Audience) {
            giveRoomToAudience();
            spdlog::debug("liveroom_tab_audience_click");
        }
        auto community = type & QVRoomTabContainerView::Community ? communityView() : nullptr;
        if (community) community->didTapTab();
        if (type & QVRoomTabContainerView::Information) spdlog::debug("liveroom_tab_more_click");
    }
    hideSendStarView();
}

void RMLivehouseViewController::updatePlayerView() {
    if (!playerView_) return;
    playerView_->setIsFollowAllowed(!(isLogin() && currentUserIsRoomAnchor()));
    playerView_->setIsFollowed(room() && room()->userObject && room()->userObject->isAttention);
}

bool RMLivehouseViewController::currentUserIsRoomAnchor() const {
    const std::string anchor = anchorID();
    const std::string user = currentUserId();
    return !user.empty() && !anchor.empty() && user == anchor;
}

std::string RMLivehouseViewController::anchorID() const {
    return room() && room()->anchorObject ? screenText(room()->anchorObject->anchorID) : std::string();
}

std::string RMLivehouseViewController::presenterUserId() const { return room() ? screenText(room()->anchorUserID()) : std::string(); }

// ---- pop-ups

void RMLivehouseViewController::dismissPopView() {
    if (popContainerView_) popContainerView_->close(true);
    view()->endEditing(true);
}

void RMLivehouseViewController::hidePresentView() {
    if (giftViewManager_ && giftViewManager_->hasVerticalView()) giftViewManager_->verticalView()->show(false);
}

void RMLivehouseViewController::showProgramRecommend(bool visible) {
    if (playerView_) playerView_->setIsRecommendVisible(visible);
}

void RMLivehouseViewController::pushController(const std::shared_ptr<ui::ViewController>& controller) {
    if (auto nav = navigationController()) nav->pushViewController(controller, true);
}

void RMLivehouseViewController::goRecharge() {
    spdlog::debug("click_recharge_in_present");
    if (isFullScreen()) toggleFullScreen();
    pushController(std::make_shared<InAppPurchasesViewController>());
}

void RMLivehouseViewController::showFeedAtFirstEnterTime() {
    if (isFirstRequestPlay_) return;
    isFirstRequestPlay_ = true;
    auto self = selfPtr();
    base::DispatchQueue::main().after(std::chrono::milliseconds(100), [self] {
        if (!self->isFullScreen()) self->userDidTapAvatarButton();
    });
}

// ---- the lucky prize box and the red packets

void RMLivehouseViewController::showLuckPrize(const std::string& text) {
    if (!luckBox_) return;
    const auto size = ToolsHelper::calculateSize(text, LuckPresentMessageBoxView::kLabelWidth, LuckPresentMessageBoxView::kFontSize);
    const auto center = view()->bounds().center();
    auto frame = luckBox_->frame();
    frame.size.height = std::ceil(size.height) + 80;
    luckBox_->setFrame(frame);
    luckBox_->setCenter({center.x, center.y - 60});
    view()->bringSubviewToFront(luckBox_);
    luckBox_->showMessageBox(text);
}

gfx::Point RMLivehouseViewController::hongBaoShouldPopOriginal() {
    const auto size = view()->bounds().size;
    const double x = (size.width - 250) / 2;
    if (isFullScreen()) return {x, (size.height - 250) / 2};
    return {x, playerView_ ? playerView_->height() : 0};
}

double RMLivehouseViewController::hongBaoDetailShouldPopHeight() {
    if (isFullScreen()) return 0;
    const auto screen = ui::Screen::main().bounds().size;
    return std::max(screen.width, screen.height) - (playerView_ ? playerView_->height() : 0);
}

void RMLivehouseViewController::willDisplayHongbaoDetail() {
    if (isFullScreen()) toggleFullScreen();
}

void RMLivehouseViewController::hongBaoMiniBtnHidden(bool hidden) {
    if (playerView_) playerView_->setIsRedEnvelopVisible(!hidden);
}
