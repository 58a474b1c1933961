#include "app/Room/RedPacket/RMRedPackOverlayHost.h"

#include <spdlog/spdlog.h>

#include "app/LoginGuide/UMShareManager.h"
#include "app/NetWork/QVError.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/RedPacket/RMGrabResponseModel.h"
#include "app/Room/RedPacket/RMPLURedPackModel.h"
#include "app/Room/RedPacket/RMPondDataModel.h"
#include "app/Room/RedPacket/Views/QVRedEnvelopesSendView.h"
#include "app/Room/Screens/Overlay/RMBottomToolbar.h"
#include "app/Room/Screens/Overlay/RMItemsLiveFunctionDelegate.h"
#include "app/Room/Screens/Overlay/RMItemsSlot.h"
#include "app/Room/Screens/Overlay/RMItemsViewController.h"
#include "app/Room/Screens/Overlay/RMRoomInfoBar.h"
#include "app/Room/Screens/Overlay/RMRoomInputToolbar.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"

namespace {

constexpr std::uint64_t kHostPhoneRoomType = 8;
constexpr std::int64_t kHostNeedsCondition = 2;

std::string hostText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::shared_ptr<ui::Button> hostButton(const char* imageKey) {
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, RMBottomToolbar::kButtonSize, RMBottomToolbar::kButtonSize});
    button->setImage(ImageResource::imageForKey(imageKey));
    return button;
}

} // namespace

std::shared_ptr<RMRedPackOverlayHost> RMRedPackOverlayHost::create(const std::shared_ptr<RMItemsViewController>& items) {
    auto host = std::make_shared<RMRedPackOverlayHost>(items);
    host->manager_ = RMRedPackManager::create();
    host->manager_->setIsRecord(items && items->isRecord());
    host->manager_->setDelegate(std::static_pointer_cast<RMRedPackManagerDelegate>(host));
    host->display_ = RMRedEnvelopeDisplayManager::create();
    host->display_->setDelegate(std::static_pointer_cast<RMRedEnvelopeDisplayDelegate>(host));
    host->observe();
    return host;
}

RMRedPackOverlayHost::RMRedPackOverlayHost(const std::shared_ptr<RMItemsViewController>& items)
    : items_(items), roomType_(items ? items->roomType() : 0) {}

RMRedPackOverlayHost::~RMRedPackOverlayHost() = default;

std::weak_ptr<RMRedPackOverlayHost> RMRedPackOverlayHost::weakSelf() {
    return std::static_pointer_cast<RMRedPackOverlayHost>(self());
}

void RMRedPackOverlayHost::observe() {
    auto& center = base::NotificationCenter::defaultCenter();
    auto weak = weakSelf();
    // The connection's own entry, not the bus's name for it (which other
    // messages share).
    exitObserver_ = center.addObserver(std::string(kSocketIOExitRoomNotification), nullptr, [weak](const base::Notification&) {
        if (auto strong = weak.lock()) strong->roomDidLeave();
    });
    enterObserver_ = center.addObserver(std::string(kSocketIOEnterRoomNotification), nullptr,
                                             [weak](const base::Notification&) {
                                                 if (auto strong = weak.lock()) strong->roomDidEnter();
                                             });
    shareDoneObserver_ = center.addObserver(kGrabHongBaoAfterShareNotification, nullptr, [weak](const base::Notification&) {
        if (auto strong = weak.lock()) strong->grabAfterShare();
    });
    shareFailedObserver_ = center.addObserver(kGrabHongBaoShareFailureNotification, nullptr,
                                              [weak](const base::Notification&) {
                                                  if (auto strong = weak.lock()) strong->shareFailed();
                                              });
}

// The pond's state may be another model of the same packet (a later pond
// reply): it is grabbed too.
void RMRedPackOverlayHost::markGrabbed(const std::shared_ptr<RMPondDataModel>& pond) {
    pond->isGrabed = true;
    auto current = manager_->pondData();
    if (current && current != pond && hostText(current->rid) == hostText(pond->rid)) current->isGrabed = true;
}

bool RMRedPackOverlayHost::isDisplayingRedEnvelope() const { return display_ && display_->isDisplaying(); }

void RMRedPackOverlayHost::insertRedPackWithObject(const std::shared_ptr<RMPLURedPackModel>& redPack) {
    if (redPack && manager_) manager_->insertRedPackWithObject(redPack);
}

bool RMRedPackOverlayHost::isPhoneBroadcast() const { return roomType_ == kHostPhoneRoomType; }

void RMRedPackOverlayHost::setRoom(const std::shared_ptr<RoomObject>& room) {
    room_ = room;
    manager_->setRoom(room);
    display_->setRoom(room);
    if (!room) {
        display_->setEnableDisplay(false);
        return;
    }
    attach();
}

// The two buttons go into their slots once the overlay's bars exist.
void RMRedPackOverlayHost::attach() {
    auto items = items_.lock();
    if (!items || !items->isViewLoaded()) return;
    auto weak = weakSelf();
    auto toolbarSlot = items->bottomToolbar() ? items->bottomToolbar()->redPackSlot() : nullptr;
    if (!sendButton_ && toolbarSlot) {
        sendButton_ = hostButton("room_redpack");
        sendButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto strong = weak.lock()) strong->openComposer();
        });
        toolbarSlot->setContent(sendButton_);
    }
    auto infoSlot = items->infoBar() ? items->infoBar()->redPackSlot() : nullptr;
    if (!roomButton_ && infoSlot) {
        roomButton_ = hostButton("room_redpack_pond");
        roomButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto strong = weak.lock()) strong->tapRoomRedPackButton();
        });
        infoSlot->setContent(roomButton_);
        setRoomButtonShown(false);
    }
}

void RMRedPackOverlayHost::setRoomButtonShown(bool shown) {
    auto items = items_.lock();
    auto infoSlot = items && items->infoBar() ? items->infoBar()->redPackSlot() : nullptr;
    if (infoSlot) infoSlot->setHidden(!shown);
}

bool RMRedPackOverlayHost::roomButtonOnScreen() const {
    auto items = items_.lock();
    auto infoSlot = items && items->infoBar() ? items->infoBar()->redPackSlot() : nullptr;
    return infoSlot && !infoSlot->hidden() && !infoSlot->isEmpty();
}

void RMRedPackOverlayHost::roomDidEnter() {
    // Only this overlay's room.
    auto entered = SocketIOCenter::getInstance().currentLiveHouse();
    if (!room_ || !entered || hostText(entered->roomID()) != hostText(room_->roomID())) return;
    spdlog::info("room {}: red packets shown from now on", hostText(room_->roomID()));
    display_->setEnableDisplay(true);
    manager_->startRequest();
}

void RMRedPackOverlayHost::roomDidLeave() {
    if (room_) spdlog::info("room {}: red packets held until the room is entered again", hostText(room_->roomID()));
    display_->setEnableDisplay(false);
}

// ---- the buttons

void RMRedPackOverlayHost::openComposer() {
    auto items = items_.lock();
    if (!items) return;
    if (manager_->isHandling()) {
        items->showMessage(kStillHandlingText);
        return;
    }
    auto composer = QVRedEnvelopesSendView::create();
    if (isPhoneBroadcast()) composer->setIsPeopleLive(true);
    std::weak_ptr<RMItemsViewController> weakItems = items;
    std::weak_ptr<QVRedEnvelopesSendView> weakComposer = composer;
    auto weak = weakSelf();
    composer->RMRoomDismissBlock = [weakItems, weakComposer, weak] {
        auto strongItems = weakItems.lock();
        auto strongComposer = weakComposer.lock();
        if (strongItems && strongComposer) {
            if (auto delegate = strongItems->delegate()) delegate->rmItemsDismissRedPackComposer(*strongItems, strongComposer);
            else strongComposer->dismiss();
        }
        if (auto strong = weak.lock()) strong->composer_.reset();
    };
    composer->setTotalCoin(manager_->pondDataValueOfCurrentRoom());
    composer_ = composer;
    if (auto delegate = items->delegate()) delegate->rmItemsShowRedPackComposer(*items, composer);
    else composer->showInView(items->view());
}

void RMRedPackOverlayHost::tapRoomRedPackButton() {
    if (auto pond = manager_->pondData()) manager_->insertRedPackWithObject(pond);
}

// ---- what the manager hands over

void RMRedPackOverlayHost::redPackManagerDidCommingPondModel(RMRedPackManager& manager,
                                                             const std::shared_ptr<RMPondDataModel>& pond, bool force) {
    if (!pond) return;
    spdlog::info("red packet {} handed over{}: {} s to grabbing, {} s to expiry{}", hostText(pond->rid),
                 force ? " at once" : "", pond->countDownTime, pond->time2Expired, pond->isGrabed ? ", grabbed" : "");
    if (!force && UMShareManager::shareManager()->fromShare() && roomButtonOnScreen()) {
        manager.setIsHandling(false);
        return;
    }
    setRoomButtonShown(true);
    if (force && (pond->isOverDue || pond->isPickedup || pond->isGrabed)) {
        showFinishedPacket(pond, hostText(pond->rid), false);
        return;
    }
    auto items = items_.lock();
    if (!items) return;
    display_->displayAchoRedEnvelopeWithObject(pond, items->view(), items->inputToolbar());
    declineIfNotShown();
}

void RMRedPackOverlayHost::redPackManagerDidCommingPLURedPack(RMRedPackManager& manager,
                                                              const std::shared_ptr<RMPLURedPackModel>& packet,
                                                              bool force) {
    if (!packet) return;
    if (!force && UMShareManager::shareManager()->fromShare() && roomButtonOnScreen()) {
        manager.setIsHandling(false);
        return;
    }
    if (force && (packet->isOverDue || packet->isPickedup || packet->isGrab)) {
        showFinishedPacket(packet, hostText(packet->rid), true);
        return;
    }
    auto items = items_.lock();
    if (!items) return;
    display_->displayPLURedEnvelopeWithObject(packet, items->view(), items->inputToolbar());
    declineIfNotShown();
}

// A packet the display did not take (the room is not connected) stays
// queued, and the manager is free for the next refresh.
void RMRedPackOverlayHost::declineIfNotShown() {
    if (display_->isDisplaying()) return;
    spdlog::info("red packet {} waits: the room is not connected", RMRedPackManager::redPackIdentifier(manager_->handledRedPack()));
    manager_->setIsHandling(false);
}

void RMRedPackOverlayHost::showFinishedPacket(const base::ObjectPtr& redPack, const std::string& rid, bool plu) {
    auto weak = weakSelf();
    auto shown = [weak, redPack](const std::shared_ptr<RMGrabResponseModel>& list) {
        if (auto strong = weak.lock()) strong->showResult(list, redPack);
    };
    auto failed = [weak, redPack](const base::Error& error) {
        auto strong = weak.lock();
        if (!strong) return;
        strong->showError(error);
        // Nothing to show: the packet is done with.
        strong->manager_->finishHandleRedPackWithObject(redPack);
    };
    if (plu) manager_->requestForPLUGrabedRedpackUserListWithIdentifier(rid, shown, failed);
    else if (isPhoneBroadcast()) manager_->requestForPeopleLiveGrabedRedpackUserListWithIdentifier(rid, shown, failed);
    else manager_->requestForShowGrabedRedpackUserListWithIdentifier(rid, shown, failed);
}

void RMRedPackOverlayHost::showResult(const std::shared_ptr<RMGrabResponseModel>& result, const base::ObjectPtr& packet) {
    hideLoading();
    display_->displayRedPackGrabDetailViewWithObject(result);
    // Before the room's first envelope there is nowhere to show it.
    if (!display_->displayedInView()) manager_->finishHandleRedPackWithObject(packet);
}

void RMRedPackOverlayHost::redPackManagerDidAddingOneMessage(RMRedPackManager&, const std::shared_ptr<RMMessage>& message) {
    if (auto items = items_.lock()) items->addChatMessage(message);
}

std::optional<bool> RMRedPackOverlayHost::checkCurrentRedpackStatus() {
    const auto& current = display_->currentData();
    if (auto pond = std::dynamic_pointer_cast<RMPondDataModel>(current)) return !(pond->isPickedup || pond->isOverDue);
    if (auto packet = std::dynamic_pointer_cast<RMPLURedPackModel>(current)) return !(packet->isPickedup || packet->isOverDue);
    return true;
}

void RMRedPackOverlayHost::requestForFinishCurrentRedPack() { display_->justCloseCurrentRedEnvelopeWithAnimation(false); }

void RMRedPackOverlayHost::pondDataUpdateWithCoins(std::int64_t coins) {
    if (auto composer = composer_.lock()) composer->setTotalCoin(coins);
}

// ---- what the display tells

void RMRedPackOverlayHost::redEnvelopeDisplayManagerDidStartHandleRedEnvelope(RMRedEnvelopeDisplayManager&,
                                                                              const base::ObjectPtr& redPack) {
    auto pond = std::dynamic_pointer_cast<RMPondDataModel>(redPack);
    if (pond && !pond->isOverDue && !pond->isPickedup) setRoomButtonShown(false);
}

void RMRedPackOverlayHost::redEnvelopeDisplayManagerDidFinishHandleRedEnvelope(RMRedEnvelopeDisplayManager&,
                                                                               const base::ObjectPtr& redPack) {
    const bool pondPacket = std::dynamic_pointer_cast<RMPondDataModel>(redPack) ||
                            std::dynamic_pointer_cast<RMGrabResponseModel>(redPack);
    if (pondPacket && manager_->pondData()) setRoomButtonShown(true);
    manager_->finishHandleRedPackWithObject(redPack);
}

void RMRedPackOverlayHost::redEnvelopeDisplayManagerDidGrabAchoRedEnvelope(RMRedEnvelopeDisplayManager&,
                                                                           const std::shared_ptr<RMPondDataModel>& pond) {
    if (!pond) return;
    showLoading();
    auto weak = weakSelf();
    const std::string rid = hostText(pond->rid);
    auto failed = [weak](const base::Error& error) {
        if (auto strong = weak.lock()) strong->showError(error);
    };
    if (isPhoneBroadcast()) {
        manager_->grabPeopleLiveRedPackWithIdentifier(
            rid,
            [weak, pond, rid, failed](const std::shared_ptr<RMGrabResponseModel>& result) {
                auto strong = weak.lock();
                if (!strong) return;
                if (result && result->grabStatus == kHostNeedsCondition) {
                    strong->hideLoading();
                    strong->shareToGrab(pond);
                    return;
                }
                strong->markGrabbed(pond);
                strong->manager_->requestForPeopleLiveGrabedRedpackUserListWithIdentifier(
                    rid,
                    [weak, pond](const std::shared_ptr<RMGrabResponseModel>& list) {
                        if (auto again = weak.lock()) again->showResult(list, pond);
                    },
                    failed);
            },
            failed);
        return;
    }
    manager_->grabShowRedPackWithIdentifier(
        rid,
        [weak, pond, rid, failed](const std::shared_ptr<RMGrabResponseModel>& result) {
            auto strong = weak.lock();
            if (!strong) return;
            strong->markGrabbed(pond);
            strong->lastGrabStatus_ = result ? result->grabStatus : 0;
            strong->lastStatusName_ = result ? result->statusName : nullptr;
            strong->manager_->requestForShowGrabedRedpackUserListWithIdentifier(
                rid,
                [weak, pond](const std::shared_ptr<RMGrabResponseModel>& list) {
                    auto again = weak.lock();
                    if (!again) return;
                    again->carryGrabStatus(list);
                    again->showResult(list, pond);
                },
                failed);
        },
        failed);
}

void RMRedPackOverlayHost::carryGrabStatus(const std::shared_ptr<RMGrabResponseModel>& list) {
    auto pond = manager_->pondData();
    if (!list || isPhoneBroadcast() || lastGrabStatus_ != kHostNeedsCondition) return;
    if (pond && (pond->isOverDue || pond->isPickedup)) return;
    list->grabStatus = lastGrabStatus_;
    list->statusName = lastStatusName_;
}

void RMRedPackOverlayHost::redEnvelopeDisplayManagerDidGrabPLURedEnvelope(RMRedEnvelopeDisplayManager&,
                                                                          const std::shared_ptr<RMPLURedPackModel>& packet) {
    if (!packet) return;
    showLoading();
    auto weak = weakSelf();
    const std::string rid = hostText(packet->rid);
    auto failed = [weak](const base::Error& error) {
        if (auto strong = weak.lock()) strong->showError(error);
    };
    manager_->grabPLURedPackWithIdentifier(
        rid,
        [weak, packet, rid, failed](const std::shared_ptr<RMGrabResponseModel>&) {
            auto strong = weak.lock();
            if (!strong) return;
            packet->isGrab = true;
            strong->manager_->requestForPLUGrabedRedpackUserListWithIdentifier(
                rid,
                [weak, packet](const std::shared_ptr<RMGrabResponseModel>& list) {
                    if (auto again = weak.lock()) again->showResult(list, packet);
                },
                failed);
        },
        failed);
}

void RMRedPackOverlayHost::redEnvelopeDisplayManagerDidSelectedDetailGrab(RMRedEnvelopeDisplayManager& display,
                                                                          const std::string& rid) {
    showLoading();
    auto weak = weakSelf();
    auto packet = display.currentData();
    auto shown = [weak, packet](const std::shared_ptr<RMGrabResponseModel>& list) {
        auto strong = weak.lock();
        if (!strong) return;
        strong->manager_->setIsHandling(true);
        strong->carryGrabStatus(list);
        strong->showResult(list, packet);
    };
    auto failed = [weak](const base::Error& error) {
        if (auto strong = weak.lock()) strong->showError(error);
    };
    if (!isPhoneBroadcast()) manager_->requestForShowGrabedRedpackUserListWithIdentifier(rid, shown, failed);
    else if (display.currentDisplayType() == RMRedEnvelopeDisplayManager::kDisplayPLU)
        manager_->requestForPLUGrabedRedpackUserListWithIdentifier(rid, shown, failed);
    else manager_->requestForPeopleLiveGrabedRedpackUserListWithIdentifier(rid, shown, failed);
}

void RMRedPackOverlayHost::redEnvelopeDisplayManagerDidAchoRedEnvelopeOverDue(RMRedEnvelopeDisplayManager&, bool,
                                                                              bool pickedUp) {
    if (pickedUp && manager_->pondData()) manager_->pondData()->isPickedup = true;
}

void RMRedPackOverlayHost::requestForGrabPondData(const std::shared_ptr<RMPondDataModel>& pond, GrabReply reply) {
    if (!pond) return;
    auto weak = weakSelf();
    manager_->grabPeopleLiveRedPackWithIdentifier(
        hostText(pond->rid),
        [weak, pond, reply](const std::shared_ptr<RMGrabResponseModel>& result) {
            auto strong = weak.lock();
            if (strong && result && result->grabStatus != kHostNeedsCondition) strong->markGrabbed(pond);
            if (reply) reply(result);
        },
        [reply](const base::Error&) {
            if (reply) reply(nullptr);
        });
}

// ---- share to grab

void RMRedPackOverlayHost::shareToGrab(const std::shared_ptr<RMPondDataModel>& pond) {
    auto items = items_.lock();
    if (!items) return;
    sharePond_ = pond;
    UMShareManager::shareManager()->setFromShare(true);
    if (auto delegate = items->delegate()) delegate->rmItemsShareRoomForRedPack(*items);
    else items->presentRoomShare(true);
}

void RMRedPackOverlayHost::grabAfterShare() {
    if (!sharePond_) return;
    showLoading();
    auto weak = weakSelf();
    display_->displayRedPackGrabDetailViewWithPond(sharePond_, [weak] {
        auto strong = weak.lock();
        if (!strong) return;
        strong->hideLoading();
        strong->sharePond_ = nullptr;
    });
}

void RMRedPackOverlayHost::shareFailed() {
    if (!sharePond_) return;
    auto pond = sharePond_;
    sharePond_ = nullptr;
    UMShareManager::shareManager()->setFromShare(false);
    // Its envelope is still up, or it comes back.
    if (display_->isDisplaying()) display_->resumeTimer();
    else manager_->insertRedPackWithObject(pond);
}

// ---- feedback

void RMRedPackOverlayHost::showLoading() {
    if (auto items = items_.lock(); items && items->isViewLoaded()) showChrysanthemumHUD(items->view(), true);
}

void RMRedPackOverlayHost::hideLoading() {
    if (auto items = items_.lock(); items && items->isViewLoaded()) removeAllHUDViews(*items->view(), true);
}

void RMRedPackOverlayHost::showError(const base::Error& error) {
    hideLoading();
    if (auto items = items_.lock()) items->showMessage(QVError::messageWithError(error).value_or(std::string()));
}
