// What the live-house viewer gives and says: the gift panel and its gifts
// ("SendGift"), free stars ("SendStar"), chat lines and horns; the star
// manager's reports; the viewer's role and rights; sign-in.
#include <spdlog/spdlog.h>

#include <cmath>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Room/Controllers/QVGiftViewManager.h"
#include "app/Room/Controllers/QVStarManager.h"
#include "app/Room/Controllers/RMLivehouseViewController.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Room/Models/RoomUserRoleAndRightObject.h"
#include "app/Room/Views/PresentVerticalView.h"
#include "app/Room/Views/QVLHChatPublisherView.h"
#include "app/Room/Views/QVLHStarSendView.h"
#include "app/Room/Views/QVLandscapeGiftView.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "app/Tools/Views/QVPopContainerView.h"
#include "platform/base/CheckedMath.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

namespace {

std::string sendingMessage(const std::shared_ptr<QVSocketIOResponse>& response) {
    if (!response) return std::string(QVSocketIOResponse::kTimeoutMessage);
    return response->message ? response->message->utf8() : std::string();
}

} // namespace

bool RMLivehouseViewController::isLogin() const {
    auto user = QVApp::sharedApp().currentUser();
    return user && user->isLogined();
}

// Leaves full screen, then the sign-in screen comes.
void RMLivehouseViewController::goLogin() {
    if (isFullScreen()) toggleFullScreen();
    if (isLogin()) return;
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->presentLoginScreen();
}

std::optional<bool> RMLivehouseViewController::shouldInput() {
    if (!isLogin()) goLogin();
    return isLogin();
}

void RMLivehouseViewController::requestToSendPresent() {
    if (!(room() && room()->lhType() == 9) && currentUserIsRoomAnchor()) {
        popupMessage("不能给自己送礼哦", 1);
        return;
    }
    if (!giftViewManager_) return;
    if (isFullScreen()) {
        std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
        auto panel = giftViewManager_->horizontalView();
        panel->setCloseBlock([weak] {
            if (auto self = weak.lock()) self->dismissPopView();
        });
        popContainerView_->showPopView(panel, view(), nullptr);
        return;
    }
    giftViewManager_->openPresentBox();
    hideSendStarView();
}

void RMLivehouseViewController::requestToSendStarWithCount(std::int64_t count, std::function<void()> suc,
                                                           std::function<void()> fail) {
    if (currentUserIsRoomAnchor()) {
        popupMessage("不能给自己送礼哦", 1);
        return;
    }
    if (count < 1 || count > 50) return;
    tagSendPresentButton("0", "", count, presenterUserId(), std::move(suc), std::move(fail));
}

bool RMLivehouseViewController::respondsTo(GiftOwnerCall call) const {
    return call == GiftOwnerCall::SendGift || call == GiftOwnerCall::GoRecharge ||
           call == GiftOwnerCall::SetSendGiftEnabled || call == GiftOwnerCall::HostView;
}

std::shared_ptr<ui::View> RMLivehouseViewController::hostView() { return view(); }

void RMLivehouseViewController::sendGift(const std::string& giftId, const std::string& giftName, std::int64_t count,
                                         const std::string& anchorId, bool isPacket, bool, Done suc, Done fail) {
    // Packet items are not given from a live house.
    if (isPacket) return;
    tagSendPresentButton(giftId, giftName, count, anchorId, std::move(suc), std::move(fail));
}

void RMLivehouseViewController::tagSendPresentButton(const std::string& giftId, const std::string& name,
                                                     std::int64_t count, const std::string& anchorId,
                                                     std::function<void()> suc, std::function<void()> fail) {
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    if (giftId == "0") {
        spdlog::info("免费礼物");
        if (!starManager_ || starManager_->getStarPresentCount() < 1) {
            handleWithoutStarInstance();
            return;
        }
        auto params = base::MutableDictionary::make();
        params->setObjectForKey(base::Number::make(count), "q");
        params->setObjectForKey(base::String::make(RMRoomViewController::roomID()), "r");
        SocketIOCenter::getInstance().sendEventRequest(
            "SendStar", params, [weak, count, suc, fail](const std::shared_ptr<QVSocketIOResponse>& response) {
                auto self = weak.lock();
                if (!self) return;
                if (response && response->status == 0) {
                    if (suc) suc();
                    if (self->starManager_) self->starManager_->updateStarPresent(count);
                    self->popupMessage("送出" + std::to_string(count) + "颗小星星,你获得" +
                                           std::to_string(count * kStarExperience) + "点经验",
                                       1);
                    return;
                }
                if (fail) fail();
                self->popupMessage(sendingMessage(response), 1);
            });
        return;
    }
    if (anchorId.empty()) {
        popupMessage("获取送礼对象失败", 1);
        return;
    }
    // A price times a count past the 64-bit range is more than any balance: refused before it is sent.
    auto catalogued = GiftCacheManager::shareInstance().getGiftObjectForkey(giftId);
    const auto cost = base::checkedMul(catalogued ? catalogued->giftPrice : std::int64_t{0}, count);
    if (!cost) {
        popupMessage("余额不足", 1);
        if (fail) fail();
        return;
    }
    auto params = base::MutableDictionary::make();
    params->setObjectForKey(base::Number::make(count), "q");
    params->setObjectForKey(base::String::make(RMRoomViewController::roomID()), "r");
    params->setObjectForKey(base::String::make(giftId), "g");
    params->setObjectForKey(base::String::make(anchorId), "ti");
    auto self = selfPtr();
    SocketIOCenter::getInstance().sendEventRequest(
        "SendGift", params, [self, name, count, cost = *cost, suc, fail](const std::shared_ptr<QVSocketIOResponse>& response) {
            if (!response || response->status != 0) {
                const std::string message = sendingMessage(response);
                self->popupMessage(message, 1);
                if (message == QVGiftViewManager::kShortOfCoinsText && self->giftViewManager_)
                    self->giftViewManager_->refreshBalance();
                if (fail) fail();
                return;
            }
            self->popupMessage(name + " X " + std::to_string(count) + "已赠送", 1);
            // The price comes off once the server took the gift.
            if (auto user = QVApp::sharedApp().currentUser()) user->setCoins(base::saturatingSub(user->coins(), cost));
            if (self->giftViewManager_) {
                self->giftViewManager_->horizontalView()->updateBottomInfos(nullptr);
                if (self->giftViewManager_->hasVerticalView()) self->giftViewManager_->verticalView()->updateToolbar();
            }
            if (suc) suc();
        });
    spdlog::debug("click_sent_present_in_livehouse");
}

void RMLivehouseViewController::handleWithoutStar() { handleWithoutStarInstance(); }

void RMLivehouseViewController::handleWithoutStarInstance() {
    if (!starManager_ || starManager_->getStarPresentTodayPoolSize() < 1) {
        popupMessage("今天的小星星已经用光啦", 1);
        return;
    }
    double progress = 0;
    if (auto chat = tabContainerView_ ? tabContainerView_->chatView() : nullptr)
        progress = static_cast<float>(chat->publisherView()->starSendView()->currentDisplayProgress());
    const int seconds = static_cast<int>((1 - progress) * starGapDuration_);
    popupMessage(std::to_string(seconds) + "秒后获得下一颗星星", 1);
}

void RMLivehouseViewController::onUpdateStarPresentCount(std::int64_t count) {
    if (auto chat = tabContainerView_ ? tabContainerView_->chatView() : nullptr) {
        chat->setStarCount(count);
        chat->updateSendStarView(count);
    }
    if (playerView_) {
        playerView_->setStarCount(count);
        playerView_->updateSendStarView(count);
    }
}

void RMLivehouseViewController::onFreePresendProgress(double progress, double duration, double gap) {
    starGapDuration_ = gap;
    auto chat = tabContainerView_ ? tabContainerView_->chatView() : nullptr;
    auto apply = [&](double value, double time) {
        if (chat) chat->setStarProgress(value, time);
        if (playerView_) playerView_->setStarProgress(value, time);
    };
    apply(progress, 0.05);
    if (duration > 0) apply(1.0, duration);
}

void RMLivehouseViewController::setStarSendBtnEnabled(bool enabled) {
    if (auto chat = tabContainerView_ ? tabContainerView_->chatView() : nullptr)
        chat->publisherView()->starSendView()->sendBtn()->setEnabled(enabled);
    if (playerView_) playerView_->buttonFreeGift()->sendBtn()->setEnabled(enabled);
}

void RMLivehouseViewController::hideSendStarView() {
    if (auto chat = tabContainerView_ ? tabContainerView_->chatView() : nullptr) {
        if (chat->sendStarView()) chat->sendStarView()->hideSendStarView();
        chat->publisherView()->starSendView()->sendBtn()->setSelected(false);
    }
    if (playerView_) playerView_->hideSendStarView();
}

void RMLivehouseViewController::setSendGiftEnabled(bool enabled) {
    if (playerView_) playerView_->buttonGift()->setEnabled(enabled);
    if (auto chat = tabContainerView_ ? tabContainerView_->chatView() : nullptr) chat->setPresentBtnEnable(enabled);
}

bool RMLivehouseViewController::sendMessage(const std::string& text, bool isHorn) {
    std::optional<std::string> anchor;
    if (const auto id = anchorID(); !id.empty()) anchor = id;
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    auto showError = [weak](const base::Error& error) {
        auto self = weak.lock();
        if (!self) return false;
        if (codeForError(error) == std::optional<std::string>("VERSION_UPGRAD")) {
            self->dealWithError(&error);
            return true;
        }
        const auto text = titleForError(error);
        if (ui::Screen::main().bounds().size.height == 480) self->popupMessageOffsetY(text, -30);
        else self->popupMessage(text, 0);
        return true;
    };
    const bool sent = msgController_->sendMessage(
        text, anchor, isHorn,
        [isHorn](const base::ObjectPtr&) {
            auto user = QVApp::sharedApp().currentUser();
            if (isHorn && user) user->setCoins(user->coins() - kHornPrice);
        },
        [weak, showError, text](const base::Error& error) {
            if (!showError(error)) return;
            // A refused line goes back to the input bar so nothing typed is lost.
            auto self = weak.lock();
            auto chat = self && self->tabContainerView_ ? self->tabContainerView_->chatView() : nullptr;
            if (chat && chat->publisherView()->textView()->text().empty())
                chat->publisherView()->textView()->setText(text);
        });
    return sent;
}

void RMLivehouseViewController::refreshUserRoleAndRight() {
    if (requestLiveHouseUserRoleAndRight_) requestLiveHouseUserRoleAndRight_->cancel();
    requestLiveHouseUserRoleAndRight_ = nullptr;
    if (RMRoomViewController::roomID().empty()) return;
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    requestLiveHouseUserRoleAndRight_ = LiveHouseRequestManager::getLiveHouseUserRoleAndRight(
        RMRoomViewController::roomID(),
        [weak](const std::shared_ptr<RoomUserRoleAndRightObject>& roles) {
            auto self = weak.lock();
            if (!self) return;
            self->requestLiveHouseUserRoleAndRight_ = nullptr;
            if (!roles || !self->room() || !self->room()->userObject) return;
            self->room()->userObject->roles = roles->roles;
            self->room()->userObject->rights = roles->rights;
            if (auto audience = self->audienceView()) audience->reloadDataWithIndex(-1);
        },
        [weak](const base::Error&) {
            if (auto self = weak.lock()) self->requestLiveHouseUserRoleAndRight_ = nullptr;
        });
}

std::uint64_t RMLivehouseViewController::roomUserRight() {
    return room() && room()->userObject ? room()->userObject->rights : 0;
}
