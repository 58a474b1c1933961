// The live-house room's stream: "v2/stream/get", then the video resolver and
// the sound resolver (each a bare {"s", "u"}), then playback on Wi-Fi, or the
// sound-mode choice on a mobile network; the player's buttons and events.
#include <spdlog/spdlog.h>

#include <chrono>

#include "app/HomeSource/QVFollowLivingView.h"
#include "app/LiveHouse/Activity/QVActivityView.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/Reachability.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Controllers/RMLivehouseViewController.h"
#include "app/Room/GiftEffect/QVEffectView.h"
#include "app/Room/Models/LiveStreamObject.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Views/QVBlockAlertView.h"
#include "app/Tools/Views/QVPopContainerView.h"
#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

std::string streamText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::uint64_t streamNowMs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
}

// Logs name where a stream comes from, never its whole address.
std::string streamHost(const std::string& address) {
    auto scheme = address.find("://");
    auto start = scheme == std::string::npos ? 0 : scheme + 3;
    return address.substr(0, address.find('/', start));
}

bool streamAddressIsNull(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos || text == "(null)";
}

// Now as the report texts show it.
std::string streamDate() { return DateQVAdd::stringWithFormat(*base::Date::now(), "yyyy.MM.dd HH:mm"); }

} // namespace

std::string RMLivehouseViewController::resetSuuid() {
    const double seconds = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return UserGlobalSetting::getAppUUID() + "_" + std::to_string(seconds);
}

bool RMLivehouseViewController::isEnableWIFI() const {
    auto wifi = Reachability::reachabilityForLocalWiFi();
    return wifi && wifi->currentReachabilityStatus() != NotReachable;
}

void RMLivehouseViewController::requestAndPlayStream() { requestAndPlayStreamStep1(); }

void RMLivehouseViewController::requestAndPlayStreamStep1() {
    if (requestStream_ || !isRoomOpened() || isRoomDestroyed()) return;
    startRequestPlayTime_ = streamNowMs();
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    requestStream_ = LiveHouseRequestManager::getLiveStream(
        RMRoomViewController::roomID(),
        [weak](const std::shared_ptr<LiveStreamObject>& stream) {
            auto self = weak.lock();
            if (!self) return;
            self->requestStream_ = nullptr;
            if (!self->isRoomOpened()) {
                spdlog::info("* restAPI 返回超时，不播放请求的流地址");
                return;
            }
            self->streamObject_ = stream;
            if (stream && stream->roomStatus == 1) {
                self->requestAndPlayStreamStep2();
                return;
            }
            self->showProgramRecommend(true);
            self->showFeedAtFirstEnterTime();
        },
        [weak](const base::Error&) {
            auto self = weak.lock();
            if (!self) return;
            self->requestStream_ = nullptr;
            self->isFirstRequestPlay_ = true;
            self->showProgramRecommend(true);
        });
}

void RMLivehouseViewController::resolveStream(const std::string& address, bool video) {
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    requestStream_ = BaseRequest::create(
        address, nullptr, 1,
        [weak, video](const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            auto self = weak.lock();
            if (!self) return;
            self->requestStream_ = nullptr;
            if (!self->isRoomOpened()) {
                spdlog::info("* restAPI 返回超时，不播放请求的流地址");
                return;
            }
            auto reply = std::dynamic_pointer_cast<const base::Dictionary>(data);
            // A reply that is no object (garbage, a page, a cut body) is a failed resolution.
            if (error || !reply) {
                if (video) {
                    self->popupMessage("视频地址解析错误", 1);
                    spdlog::info("stream_av_addr_error (room {})", self->RMRoomViewController::roomID());
                    self->showProgramRecommend(true);
                    return;
                }
                spdlog::info("stream_a_addr_error (room {})", self->RMRoomViewController::roomID());
                self->audioStreamAddress_ = std::nullopt;
                self->requestAndPlayStreamFinish();
                return;
            }
            auto text = stringForKey(reply, "u");
            if (video) {
                self->cdnId_ = longLongForKey(reply, "s");
                self->videoStreamAddress_ = text ? text->utf8() : std::string();
                self->requestAndPlayStreamStep3();
            } else {
                self->audioStreamAddress_ = text ? text->utf8() : std::string();
                self->requestAndPlayStreamFinish();
            }
        });
    requestStream_->run();
}

void RMLivehouseViewController::requestAndPlayStreamStep2() {
    if (requestStream_ || isRoomDestroyed()) return;
    resolveStream(streamObject_ ? streamText(streamObject_->avUrl) : std::string(), true);
}

void RMLivehouseViewController::requestAndPlayStreamStep3() {
    if (requestStream_ || isRoomDestroyed()) return;
    resolveStream(streamObject_ ? streamText(streamObject_->aUrl) : std::string(), false);
}

void RMLivehouseViewController::requestAndPlayStreamFinish() {
    if (isRoomDestroyed() || !playerView_) return;
    playerView_->setPlayerVideoFLVAddress(videoStreamAddress_);
    playerView_->setPlayerAudioFLVAddress(audioStreamAddress_);
    if (isEnableWIFI()) {
        spdlog::info("* 流地址请求成功，准备播放->:{} (room id:{})", streamHost(videoStreamAddress_),
                     RMRoomViewController::roomID());
        playerView_->stop();
        playerView_->play();
        return;
    }
    if (playerView_->isAudioOnly() || UserGlobalSetting::hadAutoPlayAudioUnder3G()) {
        restartAudioOnly();
        return;
    }
    playerView_->stop();
    showNetworkAlertAndPlay();
}

// Sound alone needs its own address; without one the picture plays.
void RMLivehouseViewController::restartAudioOnly() {
    const bool sound = audioStreamAddress_ && !streamAddressIsNull(*audioStreamAddress_);
    playerView_->stop();
    playerView_->setIsAudioOnly(sound);
    playerView_->play();
    popupMessage(kMobileNetworkText, 0);
}

void RMLivehouseViewController::showNetworkAlertAndPlay() {
    if (isNetworkAlertDisplayed_) return;
    auto alert = QVBlockAlertView::create("您正在使用移动网络，是否使用“声音模式”？最多可节省95%的流量",
                                          "\r\n在右上角菜单或应用设置中可以随时开关本功能", "听声音", {"看视频"});
    isNetworkAlertDisplayed_ = true;
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    alert->setClickedButtonBlock([weak](std::int64_t index) {
        auto self = weak.lock();
        if (!self || !self->isRoomOpened() || !self->playerView_) return;
        self->isNetworkAlertDisplayed_ = false;
        const bool sound = index != 1 && self->audioStreamAddress_ && !streamAddressIsNull(*self->audioStreamAddress_);
        self->playerView_->setIsAudioOnly(sound);
        self->playerView_->stop();
        self->playerView_->play();
        if (!self->isEnableWIFI()) self->popupMessage(kMobileNetworkText, 0);
    });
    presentAlert(alert);
}

// ---- the player's buttons and events

void RMLivehouseViewController::playerViewDidTapButton(std::uint64_t type) {
    if (!playerView_) return;
    auto leaveFullScreen = [this] {
        if (isFullScreen()) toggleFullScreen();
    };
    switch (type) {
    case QVPlayerView::Mute:
        playerView_->setIsMute(!playerView_->isMute());
        playerView_->hideToolbarAfter(3);
        break;
    case QVPlayerView::SoundMode: {
        if (streamAddressIsNull(playerView_->playerVideoFLVAddress()) ||
            streamAddressIsNull(playerView_->playerAudioFLVAddress()))
            break;
        playerView_->stop();
        playerView_->setIsAudioOnly(!playerView_->isAudioOnly());
        spdlog::debug(playerView_->isAudioOnly() ? "live_enter_audio_mode" : "live_enter_video_mode");
        playerView_->play();
        startRequestPlayTime_ = streamNowMs();
        playerView_->setRetryCount(0);
        suuid_ = resetSuuid();
        playerView_->hideToolbarAfter(3);
        break;
    }
    case QVPlayerView::FullScreen:
        toggleFullScreen();
        if (playerView_) playerView_->hideToolbarAfter(3);
        break;
    case QVPlayerView::Effects: {
        playerView_->setIsEffectEnabled(!playerView_->isEffectEnabled());
        if (effectView_) effectView_->setIsEffectDisabled(!playerView_->isEffectEnabled());
        UserGlobalSetting::setCloseGiftAnimation(!playerView_->isEffectEnabled());
        popupMessage(playerView_->isEffectEnabled() ? "礼物特效已经打开" : "礼物特效已经关闭", 0);
        playerView_->hideToolbarAfter(3);
        break;
    }
    case QVPlayerView::Danmaku:
        playerView_->setIsDanmakuEnabled(!playerView_->isDanmakuEnabled());
        UserGlobalSetting::setOpenDanmuku(playerView_->isDanmakuEnabled());
        popupMessage(playerView_->isDanmakuEnabled() ? "弹幕已经打开" : "弹幕已经关闭", 0);
        playerView_->hideToolbarAfter(3);
        break;
    case QVPlayerView::Follow: toggleFollow(); break;
    case QVPlayerView::Back:
        if (isFullScreen()) toggleFullScreen();
        else goBack();
        break;
    case QVPlayerView::Share: share(); break;
    case QVPlayerView::Report: report(); break;
    case QVPlayerView::Gift: requestToSendPresent(); break;
    case QVPlayerView::Activity:
        if (activityView_) {
            leaveFullScreen();
            activityView_->reloadData();
            popContainerView_->showPopView(activityView_, view(), nullptr);
        }
        hideSendStarView();
        break;
    case QVPlayerView::RedPacket:
        if (hongbaoController_) hongbaoController_->hongBaoMiniBtnTaped();
        break;
    case QVPlayerView::TapPicture:
        playerView_->setIsToolbarVisible(!playerView_->isToolbarVisible());
        playerView_->hideToolbarAfter(3);
        hidePresentView();
        dismissPopView();
        hideSendStarView();
        break;
    case QVPlayerView::FollowLiving:
        leaveFullScreen();
        playerView_->setIsFollowlivingShowDot(false);
        playerView_->setFollowLivingItem(std::nullopt);
        playerView_->hideToolbarAfter(0.3);
        playerView_->cancelHideFollowLiving();
        QVFollowLivingView::sharedInstance()->setShowing(true);
        break;
    default: break;
    }
}

void RMLivehouseViewController::report() {
    if (isFullScreen()) toggleFullScreen();
    if (playerView_) playerView_->hideToolbarAfter(0.5);
    if (!isLogin()) {
        goLogin();
        return;
    }
    auto user = QVApp::sharedApp().currentUser();
    const std::string name = user ? streamText(user->userName()) : std::string();
    const std::string date = streamDate();
    auto feedback = std::make_shared<QVFeedbackViewController>();
    feedback->setType(1);
    feedback->setShowText("举报人:" + name + "\n举报:" + RMRoomViewController::roomID() + "频道\n时间:" + date);
    feedback->setPostText("举报频道" + RMRoomViewController::roomID() + " \n时间:" + date);
    pushController(feedback);
}

void RMLivehouseViewController::playerViewDidStartPlay() {
    spdlog::info("live house {}: the player is prepared", RMRoomViewController::roomID());
}

void RMLivehouseViewController::playerViewDidShowFirstFrame() {
    spdlog::info("live house {}: the first frame shows", RMRoomViewController::roomID());
}

void RMLivehouseViewController::playerViewDidStopPlay() {}

void RMLivehouseViewController::playerViewDidErrorOnMediaData() {
    if (playerView_ && playerView_->retryCount() > 100) playerView_->setRetryCount(0);
}
