#include "app/HomeSource/QVFollowLivingView.h"
#include "app/Room/Controllers/RMLivehouseViewController.h"

#include <spdlog/spdlog.h>

#include "app/FansGroup/Community/QVCommunityView.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerNavController.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/LiveHouse/Activity/QVActivityView.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/Views/LuckPresentMessageBoxView.h"
#include "app/LiveHouse/Views/QVHoldOnlineView.h"
#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/LoginGuide/QVShareView.h"
#include "app/LoginGuide/QVUsersLibrary.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/MQTT/QVMQTTEventItems.h"
#include "app/NetWork/MQTT/QVMQTTManager.h"
#include "app/NetWork/Reachability.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Room/Controllers/QVGiftViewManager.h"
#include "app/Room/Controllers/QVStarManager.h"
#include "app/Room/GiftEffect/QVEffectView.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Room/Models/ShowStatusInfo.h"
#include "app/Room/RedPacket/Hongbao/QVHongbaoController.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Views/QVBlockAlertView.h"
#include "app/Tools/Views/QVPopContainerView.h"
#include "app/Room/Message/RoomSocketHandlers.h"
#include "platform/base/Number.h"
#include "platform/base/Application.h"
#include "platform/base/Array.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Number.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/NavigationController.h"
#include "platform/webimage/ImageManager.h"

RM_ROOM_CLASS(RMLivehouseViewController, 3);

namespace {

std::string livehouseText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

bool livehouseStatusIsMobile(std::int64_t status) {
    return status == ReachableViaWWAN || status == ReachableVia2G || status == ReachableVia3G ||
           status == ReachableVia4G;
}

} // namespace

RMLivehouseViewController::RMLivehouseViewController() = default;

RMLivehouseViewController::~RMLivehouseViewController() {
    spdlog::info("* livehouse view controller dealloc");
    if (playerView_) playerView_->stop();
    if (requestStream_) requestStream_->cancel();
    if (requestLiveHouseProfile_) requestLiveHouseProfile_->cancel();
    if (requestLiveHouseUserRoleAndRight_) requestLiveHouseUserRoleAndRight_->cancel();
}

std::shared_ptr<RMLivehouseViewController> RMLivehouseViewController::selfPtr() {
    return std::static_pointer_cast<RMLivehouseViewController>(self());
}

std::string RMLivehouseViewController::currentUserId() const {
    auto user = QVApp::sharedApp().currentUser();
    return user && user->isLogined() ? livehouseText(user->userId()) : std::string();
}

void RMLivehouseViewController::viewDidLoad() {
    RMRoomViewController::viewDidLoad();
    if (playerView_) return;
    initViews();
    initComponents();
    firstLoaded();
    umShareView_ = QVShareView::create();
}

void RMLivehouseViewController::initViews() {
    const auto& root = view();
    auto self = selfPtr();
    registerTabPages();
    registerCommunityPage();
    tabContainerView_ = QVRoomTabContainerView::initWithLiveHouse(isLiveHouse());
    auto frame = tabContainerView_->frame();
    frame.origin.y = root->bounds().size.height - frame.size.height;
    tabContainerView_->setFrame(frame);
    tabContainerView_->setTabPaddingRight(60);
    tabContainerView_->setTabTypes(isLiveHouse() ? kTabTypes : kShowRoomTabTypes);
    tabContainerView_->setDelegate(self);
    tabContainerView_->setOuterDelegate(std::static_pointer_cast<QVLHChatViewDelegate>(self), self);
    attachTabPages();
    root->addSubview(tabContainerView_);

    playerView_ = QVPlayerView::initWithDelegate(std::static_pointer_cast<QVPlayerViewDelegate>(self), isLiveHouse());
    playerView_->setStarDelegate(std::static_pointer_cast<QVSendStarViewDelegate>(self));
    root->addSubview(playerView_);

    avatarView_ = ui::View::create({0, 0, kAvatarFrameSide, kAvatarFrameSide});
    avatarView_->setBackgroundColor(gfx::Color::whiteColor());
    avatarView_->setClipsToBounds(true);
    avatarView_->setCornerRadius(kAvatarFrameSide / 2);
    avatarView_->setFrame({root->bounds().size.width - 10 - kAvatarFrameSide,
                           tabContainerView_->frame().minY() + 34 - kAvatarFrameSide, kAvatarFrameSide,
                           kAvatarFrameSide});
    avatarButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, kAvatarSide, kAvatarSide});
    avatarButton_->setBackgroundColor(gfx::Color::fromWhite(0.881));
    avatarButton_->setClipsToBounds(true);
    avatarButton_->setExclusiveTouch(true);
    avatarButton_->setCornerRadius(kAvatarSide / 2);
    avatarButton_->setCenter({kAvatarFrameSide / 2, kAvatarFrameSide / 2});
    avatarButton_->setImage(ImageResource::imageForKey("gift_candy_none"));
    std::weak_ptr<RMLivehouseViewController> weak = self;
    avatarButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto room = weak.lock()) room->userDidTapAvatarButton();
    });
    avatarView_->addSubview(avatarButton_);
    root->addSubview(avatarView_);

    effectView_ = QVEffectView::create(root->bounds());
    effectView_->setIsLivehouse(isLiveHouse());
    effectView_->setUserInteractionEnabled(false);
    root->addSubview(effectView_);

    popContainerView_ = QVPopContainerView::create(root->bounds());
    holdOnlineView_ = QVHoldOnlineView::create();
    holdOnlineView_->setDelegate(std::static_pointer_cast<QVHoldOnlineViewProtocol>(self));
    luckBox_ = LuckPresentMessageBoxView::create({0, 0, 220, 150});
    root->insertSubview(luckBox_, 200);
}

void RMLivehouseViewController::observe(const std::string& name,
                                        std::function<void(RMLivehouseViewController&, const base::Notification&)> act) {
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    observers_.push_back(base::NotificationCenter::defaultCenter().addObserver(
        name, nullptr, [weak, act = std::move(act)](const base::Notification& notification) {
            if (auto room = weak.lock()) act(*room, notification);
        }));
}

void RMLivehouseViewController::initComponents() {
    auto self = selfPtr();
    effectView_->setIsEffectDisabled(UserGlobalSetting::hadClosedGiftAnimation());
    playerView_->setIsEffectEnabled(!UserGlobalSetting::hadClosedGiftAnimation());
    playerView_->setIsDanmakuEnabled(UserGlobalSetting::hadOpenDanmuku());
    initCommunityActions();

    msgController_ = QVLHMessageController::create();
    msgController_->setRoomid(RMRoomViewController::roomID());
    msgController_->multicastDelegate().addDelegate(std::static_pointer_cast<QVLHMessageControllerDelegate>(self),
                                                    base::DispatchQueue::main().shared_from_this());
    hongbaoController_ = QVHongbaoController::initWithRoomID(RMRoomViewController::roomID());
    hongbaoController_->setDelegate(std::static_pointer_cast<QVHongbaoControllerProtocol>(self));
    if (auto vote = voteMainView()) vote->setRoomId(RMRoomViewController::roomID());
    if (auto community = communityView()) community->setRoomId(RMRoomViewController::roomID());

    observe(std::string(QVLoginSignInCompletionNotification),
            [](RMLivehouseViewController& room, const base::Notification&) { room.appDidChangeUserLoginStatus(); });
    observe(std::string(kAppUserInfoUpdateNotification), [](RMLivehouseViewController&, const base::Notification&) {
        SocketIOCenter::getInstance().getPatronList();
    });
    auto followed = [](bool follows) {
        return [follows](RMLivehouseViewController& room, const base::Notification& notification) {
            std::string id;
            if (auto text = std::dynamic_pointer_cast<base::String>(notification.object)) id = text->utf8();
            else if (notification.object) id = notification.object->description();
            // Only a follow of this room's anchor changes what the room shows.
            if (id.empty() || id != room.anchorID()) return;
            if (room.playerView_) room.playerView_->setIsFollowed(follows);
            if (room.room() && room.room()->userObject) room.room()->userObject->isAttention = follows;
        };
    };
    observe(std::string(kAttentionActorNotification), followed(true));
    observe(std::string(kCancelAttentionActorNotification), followed(false));
    observe(std::string(kSocketIODidDisconnectNotification),
            [](RMLivehouseViewController& room, const base::Notification&) { room.appDidReceiveSocketDisconnected(); });
    observe(std::string(kSocketIONewUserCountNotification),
            [](RMLivehouseViewController& room, const base::Notification& notification) {
                std::int64_t count = 0;
                if (auto number = std::dynamic_pointer_cast<base::Number>(notification.object)) count = number->longLongValue();
                else if (auto text = std::dynamic_pointer_cast<base::String>(notification.object))
                    count = std::strtoll(text->utf8().c_str(), nullptr, 10);
                room.setTabTitleWithOnlineFansCount(count);
                if (auto audience = room.audienceView()) audience->setCurOnlineNum(count);
            });
    observe(std::string(kSocketIOGiftResetNotification), [](RMLivehouseViewController& room, const base::Notification&) {
        if (auto audience = room.audienceView()) audience->setCurHotValue(0);
    });
    observe(std::string(kSocketIORoomHotNumNotification),
            [](RMLivehouseViewController& room, const base::Notification& notification) {
                auto number = std::dynamic_pointer_cast<base::Number>(notification.object);
                if (auto audience = room.audienceView()) audience->setCurHotValue(number ? number->longLongValue() : 0);
            });
    observe(std::string(kOutCamerStatusNotification),
            [](RMLivehouseViewController& room, const base::Notification&) { room.changeEnterCamerStatus(); });
    observe(std::string(kSocketIOPatronListUpdateNotification),
            [](RMLivehouseViewController& room, const base::Notification& notification) {
                std::vector<std::shared_ptr<QVPatronusDetailObj>> list;
                if (auto array = std::dynamic_pointer_cast<base::Array>(notification.object))
                    for (std::size_t i = 0; i < array->count(); ++i)
                        if (auto entry = std::dynamic_pointer_cast<QVPatronusDetailObj>(array->objectAtIndex(i)))
                            list.push_back(entry);
                room.setPatronusList(std::move(list));
            });
    observe(std::string(MQTTEventNewAnchorLivingBeginNotification),
            [](RMLivehouseViewController& room, const base::Notification& notification) {
                auto item = std::dynamic_pointer_cast<QVMQTTEventLivingBeginItem>(notification.object);
                if (!item || !room.playerView_) return;
                const std::string roomId = livehouseText(item->roomId);
                if (roomId == room.RMRoomViewController::roomID()) return;
                room.playerView_->setFollowLivingItem(QVPlayerView::FollowLivingItem{livehouseText(item->anchorName), roomId});
                room.playerView_->setIsFollowlivingShowDot(true);
                room.playerView_->setIsFollowLivingVisible(true);
                room.playerView_->hideFollowLivingUserAfter(2.0);
            });
}

void RMLivehouseViewController::firstLoaded() {
    playerView_->hideToolbarAfter(2.0);
    starManager_ = QVStarManager::create();
    starManager_->setStarDelegate(std::static_pointer_cast<QVStarDelegate>(selfPtr()));
    setStarSendBtnEnabled(!isLogin());
    giftViewManager_ = QVGiftViewManager::create();
    giftViewManager_->setDelegate(std::static_pointer_cast<QVGiftViewManagerDelegate>(selfPtr()));
    openRoom();
}

// ---- opening and closing ----------------------------------------------------

void RMLivehouseViewController::onOpenRoom() {
    if (isKickedOut_) return;
    // The screen stays awake while the room is open.
    base::Application::shared().setIdleTimerDisabled(true);
    if (!isLogin() && starManager_) starManager_->updateStarPresentCount(5);
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    requestLiveHouseProfile_ = LiveHouseRequestManager::getLiveHouseProfile(
        RMRoomViewController::roomID(), 1,
        [weak](const std::shared_ptr<RoomObject>& room) {
            auto self = weak.lock();
            if (!self) return;
            self->requestLiveHouseProfile_ = nullptr;
            if (self->isRoomOpened()) self->openRoomFinished(room);
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            if (!self) return;
            self->requestLiveHouseProfile_ = nullptr;
            auto alert = QVBlockAlertView::create("发生错误", titleForError(error), std::nullopt, {"确定"});
            alert->setClickedButtonBlock([weak](std::int64_t) {
                base::DispatchQueue::main().after(std::chrono::milliseconds(100), [weak] {
                    if (auto room = weak.lock()) room->delayGoBack();
                });
            });
            self->presentAlert(alert);
        });
}

void RMLivehouseViewController::openRoomFinished(const std::shared_ptr<RoomObject>& room) {
    if (isRoomDestroyed() || !room) return;
    setRoom(room);
    if (room->isRoomKickedOut) userDidKickout();
    if (auto audience = audienceView()) audience->setLiveHouseObject(room);
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    if (room->anchorObject && room->anchorObject->anchorID) {
        // The anchor's entry record goes to the anchor feed panel when there is one.
        QVFansGroupRequestManager::getEnterInfo(room->anchorObject->anchorID->utf8(),
                                                [weak](const std::shared_ptr<QVFGEnterInfo>& info) {
            auto self = weak.lock();
            if (self && self->isRoomOpened() && info && self->actorInfoView_) self->actorInfoView_->setEnterInfo(info);
        }, nullptr);
    }
    const std::string face = room->anchorObject ? livehouseText(room->anchorObject->headUrl) : std::string();
    if (!face.empty()) {
        webimage::ImageManager::shared().loadImage(face, 0, [weak](std::shared_ptr<gfx::Image> image,
                                                                   std::optional<base::Error>, webimage::CacheKind, const std::string&) {
            auto self = weak.lock();
            if (self && image && self->avatarButton_) self->avatarButton_->setImage(image);
        });
    }
    playerView_->setAnchor(room->anchorObject);
    updatePlayerView();
    if (auto vote = voteMainView()) vote->loadData();
    playerView_->danmakuStartNotificationCheck();
    setTabTitleWithOnlineFansCount(room->onlineNum);
    if (auto chat = tabContainerView_->chatView())
        chat->enabledGuizuEmotion(room->userObject && room->userObject->nobleLevel > 9);
    HomeRequestManager::getMedalConfig(nullptr, nullptr);
    if (isLogin() && !currentUserIsRoomAnchor() && starManager_) starManager_->reloadStar();
    giftViewManager_->initialDatas(isLiveHouse(), room, playerView_->size());
    loadActivity();
    if (auto community = communityView()) community->setUserRole(room->userObject ? room->userObject->roles : 0);
    showCommunityGuide();
    installRoomSocketHandlers();
    SocketIOCenter::getInstance().requestAndConnectChatServer(room);
    requestAndPlayStream();
}

void RMLivehouseViewController::onCloseRoom() {
    if (playerView_) {
        playerView_->stop();
        playerView_->danmakuStopNotificationCheck();
    }
    SocketIOCenter::getInstance().disConnect();
    isEnteredRoom_ = false;
    if (requestStream_) requestStream_->cancel();
    requestStream_ = nullptr;
    if (requestLiveHouseProfile_) requestLiveHouseProfile_->cancel();
    requestLiveHouseProfile_ = nullptr;
    if (requestLiveHouseUserRoleAndRight_) requestLiveHouseUserRoleAndRight_->cancel();
    requestLiveHouseUserRoleAndRight_ = nullptr;
    if (auto community = communityView()) {
        community->stopTimer();
        // A closed room counts no team task down either; the next load starts it again.
        community->stopTeamTaskTimer();
    }
    dismissAlerts();
    base::Application::shared().setIdleTimerDisabled(false);
}

void RMLivehouseViewController::onDestroyRoom() {
    // The followed-live drop-down opened from this room closes with it.
    if (const auto& living = QVFollowLivingView::sharedInstance(); living->showing()) living->setShowing(false);
    if (playerView_) {
        playerView_->stop();
        playerView_->removeFromSuperview();
    }
    playerView_ = nullptr;
    if (requestStream_) requestStream_->cancel();
    if (requestLiveHouseProfile_) requestLiveHouseProfile_->cancel();
    if (requestLiveHouseUserRoleAndRight_) requestLiveHouseUserRoleAndRight_->cancel();
    requestStream_ = nullptr;
    requestLiveHouseProfile_ = nullptr;
    requestLiveHouseUserRoleAndRight_ = nullptr;
}

void RMLivehouseViewController::presentAlert(const std::shared_ptr<ui::AlertView>& alert) {
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->alertViewArray().push_back(alert);
    alert->show();
}

void RMLivehouseViewController::dismissAlerts() {
    auto navigator = QVApp::sharedApp().navigator();
    if (!navigator) return;
    auto alerts = navigator->alertViewArray();
    for (const auto& alert : alerts) {
        if (!alert->isVisible()) continue;
        alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
        std::erase(navigator->alertViewArray(), alert);
    }
}

// ---- the application, sign-in and the network --------------------------------

void RMLivehouseViewController::appWillEnterBackground() {
    if (playerView_) playerView_->pause();
}

void RMLivehouseViewController::appWillEnterForeground() {
    if (playerView_) playerView_->resume();
}

void RMLivehouseViewController::appDidEnterBackground() { closeRoom(); }

void RMLivehouseViewController::appDidEnterForeground() { openRoom(); }

void RMLivehouseViewController::appDidChangeUserLoginStatus() {
    closeRoom();
    if (playerView_) playerView_->setIsRecommendVisible(false);
    openRoom();
    if (activityView_) activityView_->removeFromSuperview();
}

void RMLivehouseViewController::appDidReceiveSocketDisconnected() { isEnteredRoom_ = false; }

void RMLivehouseViewController::appDidReceiveSocketEnterRoom() { isEnteredRoom_ = true; }

void RMLivehouseViewController::onNetworkChanged(std::int64_t status) {
    if (!isRoomOpened()) {
        spdlog::info("* 切换至wifi，但已经离开频道，不播放请求的流地址");
        return;
    }
    if (!playerView_) return;
    if (livehouseStatusIsMobile(status)) {
        if (videoStreamAddress_.empty()) return;
        if (playerView_->isAudioOnly() || UserGlobalSetting::hadAutoPlayAudioUnder3G()) restartAudioOnly();
        else showNetworkAlertAndPlay();
        return;
    }
    if (status == ReachableViaWiFi && playerView_->playing()) {
        playerView_->stop();
        playerView_->play();
        spdlog::info("* 切换至wifi，自动重新播放 (room id:{})", RMRoomViewController::roomID());
    }
}

// ---- leaving ------------------------------------------------------------------

void RMLivehouseViewController::delayGoBack() {
    if (tipAlertView_) {
        tipAlertView_->dismissWithClickedButtonIndex(0, true);
        tipAlertView_ = nullptr;
    }
    if (auto navigator = QVApp::sharedApp().navigator())
        if (auto nav = navigator->currentContentNav(); nav && nav->presentedViewController())
            nav->dismissViewController(false);
    if (isFullScreen()) toggleFullScreen();
    goBack();
}

void RMLivehouseViewController::closeController() {
    if (isFullScreen()) toggleFullScreen();
    closeRoom();
    removeAllHUDViews(false);
    if (playerView_) {
        playerView_->stop();
        playerView_->removeFromSuperview();
    }
    playerView_ = nullptr;
    observers_.clear();
}

void RMLivehouseViewController::goRoom(const std::string& roomId, const std::string& cover) {
    if (roomId.empty()) return;
    showChrysanthemumHUD(true);
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    LiveHouseRequestManager::getShowStatus(
        roomId,
        [weak, roomId, cover](const std::shared_ptr<ShowStatusInfo>& status) {
            auto self = weak.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            if (!status) return;
            if (status->isKickedOut) {
                self->showTimedHUD(true, livehouseText(status->kickOutMsg));
                return;
            }
            const auto type = status->roomType;
            auto open = [roomId, cover, type = static_cast<std::int64_t>(type)](const std::shared_ptr<RMLivehouseViewController>& room) {
                if (auto nav = room->navigationController()) nav->popViewController(false);
                if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToRoom(roomId, type, cover);
            };
            if (self->isFullScreen()) {
                self->toggleFullScreen();
                self->closeRoom();
                base::DispatchQueue::main().after(std::chrono::milliseconds(500), [self, open] { open(self); });
                return;
            }
            self->closeRoom();
            open(self);
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            if (!self) return;
            self->removeAllHUDViews(false);
            self->dealWithError(&error);
        });
}

void RMLivehouseViewController::prepareForPush() {
    if (isFullScreen()) toggleFullScreen();
}

void RMLivehouseViewController::playerViewWillOpenRecommendedRoom() {
    prepareForPush();
    closeRoom();
}
