#include "app/LoginGuide/UMShareManager.h"

#include <spdlog/spdlog.h>

#include "app/LoginGuide/ImageAudioIcon.h"
#include "app/LoginGuide/QVTPPIdentifiers.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "platform/base/AppEvent.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/gfx/Image.h"
#include "platform/outside/UMSocial.h"
#include "platform/outside/WXApi.h"

namespace {

constexpr std::chrono::seconds kShareForegroundFailureDelay{30};
constexpr int kShareHiddenToastPosition = 1000003;
constexpr int kShareQQMessageType = 0;
constexpr int kShareWechatWebPageType = 4;

std::string shareRequestFor(std::uint64_t roomType) {
    return roomType == UMShareManager::kPhoneBroadcastRoomType ? "PeopleLiveShare" : "ZamLiveShare";
}

} // namespace

std::shared_ptr<UMShareManager> UMShareManager::shareManager() {
    static const std::shared_ptr<UMShareManager> manager = [] {
        auto made = std::make_shared<UMShareManager>(Passkey{});
        made->observe();
        return made;
    }();
    return manager;
}

UMShareManager::UMShareManager(Passkey) {
    configureSocialHandlers(QVTPPIdentifiers::homePageURL());
    outside::UMSocialShare::setHideToast(true, kShareHiddenToastPosition);
}

UMShareManager::~UMShareManager() = default;

void UMShareManager::configureSocialHandlers(const std::string& url) {
    outside::UMSocialShare::setWechatHandler(QVTPPIdentifiers::weChatAppID(), QVTPPIdentifiers::weChatAppSecret(), url);
    outside::UMSocialShare::setQQHandler(QVTPPIdentifiers::qqAppID(), QVTPPIdentifiers::qqAppKey(), url);
}

void UMShareManager::observe() {
    std::weak_ptr<UMShareManager> weak = weak_from_this();
    auto& center = base::NotificationCenter::defaultCenter();
    foregroundObserver_ = center.addObserver(base::ApplicationWillEnterForegroundNotification, nullptr,
                                             [weak](const base::Notification&) {
                                                 if (auto self = weak.lock()) self->willEnterForGround();
                                             });
    // A report belongs to the room it was made in.
    auto leave = [weak](const base::Notification&) {
        if (auto self = weak.lock()) self->dropPendingReport();
    };
    exitRoomObserver_ = center.addObserver(std::string(kSocketIOExitRoomNotification), nullptr, leave);
    signOutObserver_ = center.addObserver(std::string(kSocketIOSignOutNotification), nullptr, leave);
}

std::string UMShareManager::reportCodeForSnsName(const std::string& snsName) {
    if (snsName == "qq") return "2";
    if (snsName == "qzone") return "3";
    if (snsName == "wxtimeline") return "4";
    if (snsName == "wxsession") return "5";
    return "1";
}

base::Duration UMShareManager::reportRetryDelay(int attempt) {
    int shift = attempt < 1 ? 0 : (attempt > kMaxReportRetries ? kMaxReportRetries - 1 : attempt - 1);
    return std::chrono::duration_cast<base::Duration>(std::chrono::seconds(1 << shift));
}

void UMShareManager::setRoomId(std::string roomId) {
    if (roomId == roomId_) return;
    roomId_ = std::move(roomId);
    dropPendingReport();
}

void UMShareManager::umShare(const std::shared_ptr<ui::ViewController>& presenting, const std::string& shareTitle,
                             const std::string& shareText, const std::shared_ptr<gfx::Image>& shareImage,
                             const std::string& snsName, const std::string& url, bool isStartLive) {
    (void)presenting;  // the simulated SDK has no screen of its own
    startShare_ = isStartLive;
    outside::WXApi::registerApp(QVTPPIdentifiers::weChatAppID());
    configureSocialHandlers(url);

    auto& data = outside::UMSocialShare::data();
    data.commonTitle = shareTitle;
    data.platforms["qq"] = {shareTitle, url, "", kShareQQMessageType};
    data.platforms["qzone"] = {shareTitle, url, "", -1};
    data.platforms["wxsession"] = {shareTitle, url, "", kShareWechatWebPageType};
    data.platforms["wxtimeline"] = {shareText, url, "", kShareWechatWebPageType};
    data.platforms["wxfavorite"] = {"", url, "", kShareWechatWebPageType};
    data.platforms["tencent"] = {"", "", url, -1};
    data.platforms["sina"] = {"", "", url, -1};

    std::shared_ptr<gfx::Image> image = shareImage;
    if (image && (snsName == "qzone" || snsName == "wxtimeline")) image = bringAutoIconImage(*shareImage);
    std::string text = snsName == "sina" ? shareText + " " + url : shareText;
    data.title = shareTitle;
    data.urlResource = url;
    data.shareImage = image;
    data.shareText = text;

    type_ = reportCodeForSnsName(snsName);

    if (isStartLive && snsName == "sina") {
        std::weak_ptr<UMShareManager> weak = weak_from_this();
        outside::UMSocialShare::postSNSWithTypes({"sina"}, shareText + " " + url, image,
                                                 [weak](const outside::UMSocialResponseEntity& response) {
                                                     auto self = weak.lock();
                                                     if (!self || response.responseCode != 200) return;
                                                     if (self->roomType_ != kPhoneBroadcastRoomType &&
                                                         self->roomType_ != kShowRoomType)
                                                         return;
                                                     self->requestStr_ = shareRequestFor(self->roomType_);
                                                     self->prepareSendShareSocket();
                                                 });
        return;
    }
    outside::UMSocialShare::shareWithPlatform(snsName, text, image, weak_from_this());
}

void UMShareManager::getShareToQQMsgWithUrl(const std::shared_ptr<base::URL>& url) {
    if (!url) return;
    const std::string& text = url->absoluteString();
    const std::string scheme = QVTPPIdentifiers::qqURLScheme();
    const std::string qqReturn = scheme + "://response_from_qq?source";
    if (text.starts_with(qqReturn) && url->scheme() == scheme) {
        sendShareSuccessRequest();
        return;
    }
    const std::string authReturn = scheme + "://" + QVTPPIdentifiers::qqAuthorizationHost() + "/";
    if (text.starts_with(authReturn) && !text.ends_with("cancel")) {
        sendShareSuccessRequest();
        return;
    }
    outside::UMSocial::handleOpenURL(*url);
    if (type_ == "2" || type_ == "3") sendShareFailureRequest();
}

void UMShareManager::didFinishGetUMSocialDataInViewController(const outside::UMSocialResponseEntity& response) {
    if (response.responseCode == outside::UMSocialResponseEntity::kSuccess) sendShareSuccessRequest();
    else sendShareFailureRequest();
}

void UMShareManager::sendShareSuccessRequest() {
    requestStr_ = shareRequestFor(roomType_);
    prepareSendShareSocket();
}

void UMShareManager::prepareSendShareSocket() {
    param_ = base::MutableDictionary::make();
    if (!roomId_.empty()) param_->setObjectForKey(base::String::make(roomId_), "r");
    if (!type_.empty()) param_->setObjectForKey(base::String::make(type_), "tp");
    ++reportGeneration_;
    reportAttempts_ = 0;
    reportRefusals_ = 0;
    goToSend();
}

void UMShareManager::goToSend() {
    if (!param_) return;
    if (startShare_) {
        // Shares made while going live are never reported.
        param_->removeAllObjects();
        param_.reset();
        return;
    }
    if (roomType_ == kShowRoomType) QVAnalytics::shared().logEvent("livehouse_share_success");
    // Sent from the next turn: a share completes as the app comes back, in the
    // turn where the room may still be closing the connection it left with,
    // and a report on that connection would lose its reply (the claim taken).
    std::weak_ptr<UMShareManager> weak = weak_from_this();
    std::uint64_t generation = reportGeneration_;
    base::DispatchQueue::main().async([weak, generation] {
        auto self = weak.lock();
        if (self && generation == self->reportGeneration_) self->sendRequest();
    });
}

void UMShareManager::sendRequest() {
    if (!param_) return;
    ++reportAttempts_;
    auto& center = SocketIOCenter::getInstance();
    if (!center.isConnected()) {
        // Nothing goes out without an open room connection; it may be back by the next try.
        reportFailed();
        return;
    }
    std::weak_ptr<UMShareManager> weak = weak_from_this();
    std::uint64_t generation = reportGeneration_;
    // The connection stamps its request id on what it sends.
    auto params = param_->mutableCopy();
    center.sendEventRequest(requestStr_, params, [weak, generation](const std::shared_ptr<QVSocketIOResponse>& response) {
        if (auto self = weak.lock()) self->reportReplied(generation, response);
    });
}

void UMShareManager::reportReplied(std::uint64_t generation, const std::shared_ptr<QVSocketIOResponse>& response) {
    if (generation != reportGeneration_ || !param_) return;
    if (!response || response->status != 0) {
        reportFailed();
        return;
    }
    param_->removeAllObjects();
    param_.reset();
    ++reportGeneration_;
    // The server names the room in the reply's body when the room has a share task.
    auto body = response->data ? response->data->objectForKeyAs<base::Dictionary>("body") : nullptr;
    haveNotShareTask_ = body && body->objectForKey("roomid");
    if (shareHongBao_) {
        shareHongBao_ = false;
        postNotificationOnMainThreadWithName(kGrabHongBaoAfterShareNotification);
    }
}

void UMShareManager::reportFailed() {
    if (!param_) return;
    ++reportRefusals_;
    if (reportAttempts_ > kMaxReportRetries) {
        spdlog::info("share report given up after {} attempts", reportAttempts_);
        dropPendingReport();
        sendShareFailureRequest();
        return;
    }
    std::weak_ptr<UMShareManager> weak = weak_from_this();
    std::uint64_t generation = reportGeneration_;
    base::DispatchQueue::main().after(reportRetryDelay(reportAttempts_), [weak, generation] {
        auto self = weak.lock();
        if (!self || generation != self->reportGeneration_) return;
        self->sendRequest();
    });
}

void UMShareManager::dropPendingReport() {
    if (param_) param_->removeAllObjects();
    param_.reset();
    ++reportGeneration_;
}

void UMShareManager::sendShareFailureRequest() {
    if (shareHongBao_) postNotificationOnMainThreadWithName(kGrabHongBaoShareFailureNotification);
}

void UMShareManager::willEnterForGround() {
    std::weak_ptr<UMShareManager> weak = weak_from_this();
    std::uint64_t generation = foregroundGeneration_;
    base::DispatchQueue::main().after(std::chrono::duration_cast<base::Duration>(kShareForegroundFailureDelay),
                                      [weak, generation] {
                                          auto self = weak.lock();
                                          if (self && generation == self->foregroundGeneration_)
                                              self->sendShareFailureRequest();
                                      });
}

void UMShareManager::resetForTesting() {
    dropPendingReport();
    ++foregroundGeneration_;
    roomId_.clear();
    roomType_ = 0;
    type_.clear();
    requestStr_.clear();
    startShare_ = shareHongBao_ = fromShare_ = haveNotShareTask_ = false;
    reportAttempts_ = 0;
    reportRefusals_ = 0;
}
