#include "app/Room/Screens/RMMobileViewController.h"

#include <spdlog/spdlog.h>

#include <utility>

#include "app/BaseUI/QVNotificationDisplayManager.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/QVError.h"
#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Broadcast/QVLiveStream.h"
#include "app/Room/Screens/GoLive/RMLiveBroadcast.h"
#include "app/Room/Screens/GoLive/RMLivePreviewViewController.h"
#include "app/Room/Screens/Overlay/RMItemsViewController.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Views/QVBlockAlertView.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/ui/View.h"

RM_ROOM_CLASS(RMMobileViewController, 0, 8);

namespace {

std::string mobileRoomText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::shared_ptr<base::Dictionary> mobileRoomLiveContext(const std::shared_ptr<base::Dictionary>& context) {
    return context ? context->objectForKeyAs<base::Dictionary>(kRMRoomLiveStreamKey) : nullptr;
}

// Server texts fill their "%@" by plain substitution, never by a format call.
std::string mobileRoomSubstitute(std::string text, const std::string& value) {
    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

} // namespace

RMMobileViewController::RMMobileViewController() = default;

RMMobileViewController::~RMMobileViewController() { removeAllMessages(*this); }

bool RMMobileViewController::isLiveStream() const { return mobileRoomLiveContext(context()) != nullptr; }

bool RMMobileViewController::editPhoto() const {
    auto live = mobileRoomLiveContext(context());
    auto value = live ? live->objectForKeyAs<base::Number>("editPhoto") : nullptr;
    return value && value->boolValue();
}

std::int64_t RMMobileViewController::streamType() const {
    auto live = mobileRoomLiveContext(context());
    auto value = live ? live->objectForKeyAs<base::Number>("RMStreamType") : nullptr;
    return value ? value->longLongValue() : 0;
}

void RMMobileViewController::viewDidLoad() {
    RMRoomViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(gfx::Color::blackColor());
    playerContentView_ = RMPlayerContentView::create(root->bounds());
    playerContentView_->setDelegate(std::static_pointer_cast<RMMobileViewController>(self()));
    playerContentView_->setRoomID(roomID());
    if (coverURL()) playerContentView_->setCoverURL(*coverURL());
    root->addSubview(playerContentView_);
    if (isLiveStream()) {
        // The camera takes the player's place.
        playerContentView_->setHidden(true);
        broadcast_ = RMLiveBroadcast::create(root->bounds());
        root->addSubview(broadcast_->cameraView());
    }
    items_ = RMItemsViewController::initWithRoomType(roomType(), isLiveStream(), roomID());
    items_->setDelegate(std::static_pointer_cast<RMMobileViewController>(self()));
    addChildViewController(items_);
    items_->view()->setFrame(root->bounds());
    root->addSubview(items_->view());
    items_->didMoveToParentViewController(std::static_pointer_cast<ui::ViewController>(self()));
    subscribeRoomMessages();
    if (isLiveStream()) buildGoLive();
    openRoom();
}

void RMMobileViewController::viewDidLayoutSubviews() {
    RMRoomViewController::viewDidLayoutSubviews();
    if (playerContentView_) playerContentView_->setFrame(view()->bounds());
    if (items_) items_->view()->setFrame(view()->bounds());
    if (broadcast_) broadcast_->cameraView()->setFrame(view()->bounds());
    if (preview_) preview_->view()->setFrame(view()->bounds());
    if (liveOverView_) liveOverView_->setFrame(view()->bounds());
}

// ---- opening and closing ----------------------------------------------------

void RMMobileViewController::onOpenRoom() {
    if (playerContentView_) playerContentView_->setRoomID(roomID());
    std::weak_ptr<RMMobileViewController> weak = std::static_pointer_cast<RMMobileViewController>(self());
    enterNoticeRequest_ = LiveHouseRequestManager::sendGetEnterRoomNotice(roomID(), nullptr, nullptr);
    auto profile = roomType() == 8 ? &LiveHouseRequestManager::getMobileProfile : &LiveHouseRequestManager::getShowProfile;
    profileRequest_ = profile(
        roomID(),
        [weak](const std::shared_ptr<RoomObject>& room) {
            auto self = weak.lock();
            if (!self || !self->isRoomOpened()) return;
            self->profileRequest_ = nullptr;
            self->openRoomFinished(room);
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            if (!self || !self->isRoomOpened()) return;
            self->profileRequest_ = nullptr;
            spdlog::warn("room {}: profile failed: {}", self->roomID(), error.description());
            self->dealWithError(&error);
            if (QVError::errorIsNetworkError(error)) return;
            // The server refused the room ("房间不存在"): nothing can show here,
            // so once the user has read why the room closes.
            base::DispatchQueue::main().after(base::fromSeconds(kTimedHUDSeconds), [weak] {
                if (auto self = weak.lock(); self && !self->isRoomDestroyed()) self->goBack();
            });
        });
}

void RMMobileViewController::openRoomFinished(const std::shared_ptr<RoomObject>& room) {
    if (!room) return;
    if (room->isRoomKickedOut) {
        // The kicked-out viewer reads why until he leaves: the alert's button goes back.
        std::string reason = mobileRoomText(room->roomKickOutMsg);
        if (reason.empty()) reason = "你已被踢出该房间";
        auto alert = QVBlockAlertView::create("重要提示", reason, std::nullopt, {"确定"});
        std::weak_ptr<RMMobileViewController> weak = std::static_pointer_cast<RMMobileViewController>(self());
        std::weak_ptr<ui::AlertView> weakAlert = alert;
        alert->setClickedButtonBlock([weak, weakAlert](std::int64_t) {
            if (auto navigator = QVApp::sharedApp().navigator(); navigator && weakAlert.lock())
                std::erase(navigator->alertViewArray(), weakAlert.lock());
            auto self = weak.lock();
            if (!self) return;
            self->kickOutAlert_ = nullptr;
            if (!self->isRoomDestroyed()) self->goBack();
        });
        if (auto navigator = QVApp::sharedApp().navigator()) navigator->alertViewArray().push_back(alert);
        kickOutAlert_ = alert;
        alert->show();
        return;
    }
    setRoom(room);
    if (playerContentView_) {
        playerContentView_->setUserID(mobileRoomText(room->userID()));
        if (room->anchorObject && !coverURL()) playerContentView_->setCoverURL(mobileRoomText(room->anchorObject->posterUrl));
    }
    if (items_) items_->setRoom(room);
    RMMessageManager::sharedManager().setRoom(room);
    if (isLiveStream()) return;  // the anchor's own camera shows
    const bool showing = room->anchorObject && room->anchorObject->showing != 0;
    setLiveOver(!showing);
    if (showing) play();
}

void RMMobileViewController::play() {
    if (!isRoomOpened() || !room() || !playerContentView_) return;
    playerContentView_->playWithStream(room()->streamObject);
}

void RMMobileViewController::onCloseRoom() {
    if (enterNoticeRequest_) enterNoticeRequest_->cancel();
    enterNoticeRequest_ = nullptr;
    if (profileRequest_) profileRequest_->cancel();
    profileRequest_ = nullptr;
    if (playerContentView_) playerContentView_->stop();
    // The overlay sends what it gathered while the bus still points at the room.
    if (items_) items_->setRoom(nullptr);
    if (RMMessageManager::sharedManager().room()) RMMessageManager::sharedManager().setRoom(nullptr);
}

void RMMobileViewController::onDestroyRoom() {
    removeAllMessages(*this);
    // A room left another way takes its kick-out alert along.
    if (auto alert = std::exchange(kickOutAlert_, nullptr)) {
        if (auto navigator = QVApp::sharedApp().navigator()) std::erase(navigator->alertViewArray(), alert);
        if (alert->isVisible()) alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    }
    // Leaving ends the anchor's show; a close in the background does not.
    if (broadcast_) broadcast_->endLive();
}

void RMMobileViewController::appDidEnterBackground() {
    RMRoomViewController::appDidEnterBackground();
    closeRoom();
}

void RMMobileViewController::appDidEnterForeground() {
    RMRoomViewController::appDidEnterForeground();
    openRoom();
}

void RMMobileViewController::playerContentViewDidStartPlay(RMPlayerContentView&) { setLiveOver(false); }

void RMMobileViewController::rmItemsDidTapClose(RMItemsViewController&) { goBack(); }

void RMMobileViewController::rmItemsExchangeRoom(RMItemsViewController&, const std::string& roomId) {
    if (roomId.empty() || roomId == roomID()) return;
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToRoomWithRoomID(roomId);
}

void RMMobileViewController::setLiveOver(bool over) {
    if (liveOver_ == over) return;
    liveOver_ = over;
    spdlog::info("room {}: the anchor is {}", roomID(), over ? "off the air" : "on the air");
    if (!over) {
        if (liveOverView_) liveOverView_->removeFromSuperview();
        liveOverView_ = nullptr;
        return;
    }
    liveOverView_ = QVLiveOverDisplayView::create(view()->bounds());
    liveOverView_->setDelegate(std::static_pointer_cast<RMMobileViewController>(self()));
    if (room()) liveOverView_->setRoom(room());
    liveOverView_->setShowsFollow(!isLiveStream() && room() && !room()->isAttention());
    liveOverView_->showWithStatistics(nullptr);
    view()->addSubview(liveOverView_);
}

void RMMobileViewController::liveOverDisplayViewDidTapBack(QVLiveOverDisplayView&) { goBack(); }

void RMMobileViewController::liveOverDisplayViewDidTapFollow(QVLiveOverDisplayView&) {
    auto anchorId = room() ? mobileRoomText(room()->anchorUserID()) : std::string();
    if (anchorId.empty()) return;
    std::weak_ptr<RMMobileViewController> weak = std::static_pointer_cast<RMMobileViewController>(self());
    LiveHouseRequestManager::sendFollowV2RequestWithUserID(
        anchorId, roomID(),
        [weak](const base::ObjectPtr&) {
            if (auto self = weak.lock(); self && self->liveOverView_) self->liveOverView_->setShowsFollow(false);
        },
        [weak](const base::Error& error) {
            if (auto self = weak.lock()) self->dealWithError(&error);
        });
}

// ---- the anchor ---------------------------------------------------------------

void RMMobileViewController::buildGoLive() {
    preview_ = RMLivePreviewViewController::create(broadcast_, editPhoto(), roomType());
    std::weak_ptr<RMMobileViewController> weak = std::static_pointer_cast<RMMobileViewController>(self());
    preview_->setCompletion([weak](const std::shared_ptr<QVLiveStream>& stream, const std::optional<base::Error>&) {
        auto self = weak.lock();
        if (self && stream) self->previewFinished(stream);
    });
    preview_->setCloseBlock([weak] {
        if (auto self = weak.lock()) self->goBack();
    });
    broadcast_->setUnaskedEndHandler([weak](const std::string& text) {
        auto self = weak.lock();
        if (!self || self->isRoomDestroyed()) return;
        // The page covers the room: it says itself that the broadcast was cut.
        self->showAnchorLiveOver(text);
    });
    addChildViewController(preview_);
    preview_->view()->setFrame(view()->bounds());
    view()->addSubview(preview_->view());
    preview_->didMoveToParentViewController(std::static_pointer_cast<ui::ViewController>(self()));
    broadcast_->startCapture();
}

void RMMobileViewController::previewFinished(const std::shared_ptr<QVLiveStream>& stream) {
    preview_ = nullptr;
    // The preview held the camera in its own view, which goes with it: the
    // room shows the camera again, under the overlay.
    const auto& camera = broadcast_->cameraView();
    if (items_ && items_->view()->superview() == view()) view()->insertSubviewBelow(camera, items_->view());
    else view()->addSubview(camera);
    camera->setFrame(view()->bounds());
    broadcast_->startUpload(stream);
    setRoomID(mobileRoomText(stream->roomId));
    if (playerContentView_) playerContentView_->setRoomID(roomID());
    openRoom();
}

void RMMobileViewController::showAnchorLiveOver(const std::string& reason) {
    if (broadcast_) broadcast_->endLive();
    setLiveOver(true);
    if (!liveOverView_) return;
    if (!reason.empty()) liveOverView_->setEndReason(reason);
    liveOverView_->loadStatistics(roomID(), roomType());
}

void RMMobileViewController::rmItemsEndLive(RMItemsViewController&) {
    if (!broadcast_) return;
    std::weak_ptr<RMMobileViewController> weak = std::static_pointer_cast<RMMobileViewController>(self());
    broadcast_->askToEndLive(std::static_pointer_cast<ui::ViewController>(self()), [weak] {
        if (auto self = weak.lock()) self->showAnchorLiveOver();
    });
}

void RMMobileViewController::rmItemsFlipCamera(RMItemsViewController&) {
    if (broadcast_) broadcast_->flipCamera();
}

void RMMobileViewController::rmItemsSwitchBeauty(RMItemsViewController&) {
    if (broadcast_) broadcast_->switchBeauty();
}

// ---- room messages ------------------------------------------------------------

void RMMobileViewController::subscribeRoomMessages() {
    std::weak_ptr<RMMobileViewController> weak = std::static_pointer_cast<RMMobileViewController>(self());
    auto on = [this, weak](std::string_view name, std::function<void(RMMobileViewController&, const std::shared_ptr<RMMessage>&)> act) {
        addMessageName(*this, name, [weak, act = std::move(act)](const std::shared_ptr<RMMessage>& message) {
            auto self = weak.lock();
            if (self && self->isRoomOpened()) act(*self, message);
        });
    };
    on(kRMMessageFlashInfo, [](RMMobileViewController& self, const auto& m) { self.onFlashInfo(m); });
    on(kRMMessageRoomKickOut, [](RMMobileViewController& self, const auto& m) { self.onKickOut(m, false); });
    on(kRMMessageSiteKickOut, [](RMMobileViewController& self, const auto& m) { self.onKickOut(m, true); });
    on(kRMMessageForceStop, [](RMMobileViewController& self, const auto& m) { self.onForceStop(m); });
}

bool RMMobileViewController::namesOpenRoomAndMe(const std::shared_ptr<RMMessage>& message) const {
    auto data = message ? message->data : nullptr;
    auto roomId = data ? stringForKey(data, "roomid") : nullptr;
    if (!roomId || roomId->utf8() != roomID()) return false;
    auto body = message ? std::dynamic_pointer_cast<RMMessageBaseObject>(message->object) : nullptr;
    auto profile = QVProfile::currentProfile();
    return body && body->userID && profile && !profile->userIDText().empty() &&
           body->userID->utf8() == profile->userIDText();
}

void RMMobileViewController::onFlashInfo(const std::shared_ptr<RMMessage>& message) {
    if (isLiveStream()) return;
    auto body = message ? std::dynamic_pointer_cast<RMMessageBaseObject>(message->object) : nullptr;
    const auto text = body ? mobileRoomText(body->message) : std::string();
    if (text == "stop") {
        if (playerContentView_) playerContentView_->stop();
        setLiveOver(true);
    } else if (text == "start") {
        setLiveOver(false);
        play();
    }
}

void RMMobileViewController::onKickOut(const std::shared_ptr<RMMessage>& message, bool siteWide) {
    if (!namesOpenRoomAndMe(message)) return;
    showNotice(siteWide ? "提示:你已被踢出全站" : "提示:你已被管理员踢出频道");
    goBack();
}

void RMMobileViewController::onForceStop(const std::shared_ptr<RMMessage>& message) {
    if (!isLiveStream() || !namesOpenRoomAndMe(message)) return;
    auto body = std::dynamic_pointer_cast<RMMessageBaseObject>(message->object);
    auto reason = mobileRoomText(body->message);
    if (reason.empty() && body->dic) reason = mobileRoomText(stringForKey(body->dic, "rs"));
    showNotice(mobileRoomSubstitute("你已被管理员强制下麦,原因:%@", reason));
    showAnchorLiveOver();
}

void RMMobileViewController::showNotice(const std::string& text) {
    auto& bars = QVNotificationDisplayManager::sharedManager();
    bars.setBackgroundColor(gfx::Color::fromRgb(0xFFD862, 0.9));
    bars.showNotificationWithContentDisplayLevel(text, QVNotificationDisplayManager::kDisplayLevelDefault);
}
