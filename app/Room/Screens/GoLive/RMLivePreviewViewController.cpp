#include "app/Room/Screens/GoLive/RMLivePreviewViewController.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "app/BaseUI/RootNavigationHook.h"
#include "app/Broadcast/QVLiveStream.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerViewController.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LoginGuide/UMShareManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVCoreUtility.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/Screens/GoLive/RMLiveBroadcast.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Bundle.h"
#include "platform/base/String.h"
#include "platform/outside/WXApi.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace {

constexpr double kPreviewBarTop = 20;
constexpr double kPreviewBarButtonSide = 36;
constexpr double kPreviewThemeHeight = 44;
constexpr double kPreviewShareSide = 36;
constexpr double kPreviewShareGap = 18;
constexpr double kPreviewStartWidth = 240;
constexpr double kPreviewStartHeight = 44;
constexpr std::uint32_t kPreviewBrandColor = 0xFF4F7A;

struct PreviewShareTarget {
    const char* sns;
    const char* image;
};

// Moments and zone first: a show is announced to everyone, not to one friend.
const PreviewShareTarget kPreviewShareTargets[] = {{"wxtimeline", "share_wechat"},
                                                   {"wxsession", "share_weixin"},
                                                   {"qzone", "share_qzone"},
                                                   {"qq", "share_qq"},
                                                   {"sina", "share_sina"}};

std::string previewText(const char* key) {
    auto bundle = base::Bundle::main();
    return bundle ? bundle->localizedString(key, "", "QuenVar") : std::string(key);
}

std::string previewValue(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// Server texts are never format strings: each "%@" becomes the value as it stands.
std::string previewSubstitute(std::string text, const std::string& value) {
    for (std::size_t at = text.find("%@"); at != std::string::npos; at = text.find("%@", at + value.size()))
        text.replace(at, 2, value);
    return text;
}

// What a refusal says: its reason or message when it gives one.
std::string previewRefusalText(const base::ObjectPtr& refusal) {
    for (const char* key : {"reason", "message", "msg"}) {
        auto text = stringForKey(refusal, key);
        if (text && !text->utf8().empty()) return text->utf8();
    }
    return "预览失败";
}

bool previewWechatTarget(const std::string& sns) { return sns == "wxtimeline" || sns == "wxsession"; }

} // namespace

std::shared_ptr<RMLivePreviewViewController> RMLivePreviewViewController::create(
    std::shared_ptr<RMLiveBroadcast> broadcast, bool editPhoto, std::uint64_t roomType) {
    return std::make_shared<RMLivePreviewViewController>(std::move(broadcast), editPhoto, roomType);
}

RMLivePreviewViewController::RMLivePreviewViewController(std::shared_ptr<RMLiveBroadcast> broadcast, bool editPhoto,
                                                         std::uint64_t roomType)
    : broadcast_(std::move(broadcast)), editPhoto_(editPhoto), roomType_(roomType),
      selectedShareTarget_(preselectedShareTarget()) {}

RMLivePreviewViewController::~RMLivePreviewViewController() {
    if (previewRequest_) previewRequest_->cancel();
}

const std::vector<std::string>& RMLivePreviewViewController::shareTargets() {
    static const std::vector<std::string> targets = [] {
        std::vector<std::string> list;
        for (const auto& target : kPreviewShareTargets) list.emplace_back(target.sns);
        return list;
    }();
    return targets;
}

std::string RMLivePreviewViewController::preselectedShareTarget() {
    if (QVCoreUtility::loginFromWechat()) return "wxtimeline";
    if (QVCoreUtility::loginFromTencentQQ()) return "qzone";
    if (QVCoreUtility::loginFromSinaWeibo()) return "sina";
    return {};
}

void RMLivePreviewViewController::toggleShareTarget(const std::string& target) {
    if (std::find(shareTargets().begin(), shareTargets().end(), target) == shareTargets().end()) return;
    selectedShareTarget_ = selectedShareTarget_ == target ? std::string() : target;
    refreshShareButtons();
}

std::string RMLivePreviewViewController::theme() const { return themeField_ ? themeField_->text() : std::string(); }

// ---- views ------------------------------------------------------------------

void RMLivePreviewViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStatusBarHidden(true);
    view()->setBackgroundColor(gfx::Color::blackColor());
    view()->setClipsToBounds(true);
    buildViews();
    if (broadcast_) broadcast_->startCapture();
}

void RMLivePreviewViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // The platform wants a new picture first; asked once.
    if (editPhoto_ && !askedForPicture_) askForPicture();
}

void RMLivePreviewViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    layoutViews();
}

void RMLivePreviewViewController::buildViews() {
    const auto& root = view();
    if (broadcast_) root->insertSubview(broadcast_->cameraView(), 0);
    std::weak_ptr<RMLivePreviewViewController> weak = std::static_pointer_cast<RMLivePreviewViewController>(self());
    auto makeButton = [&](const char* image, void (RMLivePreviewViewController::*action)()) {
        auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, kPreviewBarButtonSide, kPreviewBarButtonSide});
        if (image) button->setImage(ImageResource::QVImageNamed(image));
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak, action](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*action)();
        });
        root->addSubview(button);
        return button;
    };
    closeButton_ = makeButton("room_close", &RMLivePreviewViewController::closeClicked);
    flipButton_ = makeButton("room_flip", &RMLivePreviewViewController::flipClicked);
    beautyButton_ = makeButton("room_beauty", &RMLivePreviewViewController::beautyClicked);

    themeField_ = ui::TextField::create({0, 0, 0, kPreviewThemeHeight});
    themeField_->setTextColor(gfx::Color::whiteColor());
    themeField_->setFont(typeset::Font::systemFont(18));
    themeField_->setTextAlignment(ui::TextAlignment::Center);
    themeField_->setBackgroundColor(gfx::Color::fromRgb(0x000000, 0.3));
    themeField_->setCornerRadius(kPreviewThemeHeight / 2);
    root->addSubview(themeField_);

    const bool wechat = outside::WXApi::isWXAppInstalled();
    for (const auto& target : kPreviewShareTargets) {
        const std::string sns = target.sns;
        auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, kPreviewShareSide, kPreviewShareSide});
        button->setImage(ImageResource::QVImageNamed(target.image));
        button->setHidden(previewWechatTarget(sns) && !wechat);
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak, sns](ui::Control&) {
            if (auto self = weak.lock()) self->toggleShareTarget(sns);
        });
        root->addSubview(button);
        shareButtons_.push_back(button);
    }
    if (!wechat && previewWechatTarget(selectedShareTarget_)) selectedShareTarget_.clear();

    startButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, kPreviewStartWidth, kPreviewStartHeight});
    startButton_->setTitle(previewText(kStartTitle));
    startButton_->setTitleColor(gfx::Color::whiteColor());
    startButton_->titleLabel()->setFont(typeset::Font::systemFont(18));
    startButton_->setBackgroundColor(gfx::Color::fromRgb(kPreviewBrandColor));
    startButton_->setCornerRadius(kPreviewStartHeight / 2);
    startButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->startLive();
    });
    root->addSubview(startButton_);

    refreshShareButtons();
    refreshBeautyButton();
    layoutViews();
}

void RMLivePreviewViewController::layoutViews() {
    const auto& root = view();
    if (!root || !startButton_) return;
    const auto size = root->bounds().size;
    if (broadcast_ && broadcast_->cameraView()->superview() == root) broadcast_->cameraView()->setFrame(root->bounds());
    closeButton_->setFrame({size.width - 10 - kPreviewBarButtonSide, kPreviewBarTop, kPreviewBarButtonSide, kPreviewBarButtonSide});
    beautyButton_->setFrame({size.width - 2 * (10 + kPreviewBarButtonSide), kPreviewBarTop, kPreviewBarButtonSide, kPreviewBarButtonSide});
    flipButton_->setFrame({size.width - 3 * (10 + kPreviewBarButtonSide), kPreviewBarTop, kPreviewBarButtonSide, kPreviewBarButtonSide});
    themeField_->setFrame({30, size.height * 0.3, size.width - 60, kPreviewThemeHeight});

    std::vector<std::shared_ptr<ui::Button>> shown;
    for (const auto& button : shareButtons_) {
        if (!button->hidden()) shown.push_back(button);
    }
    const double rowWidth = static_cast<double>(shown.size()) * kPreviewShareSide +
                            static_cast<double>(shown.empty() ? 0 : shown.size() - 1) * kPreviewShareGap;
    const double startY = size.height - 100 - kPreviewStartHeight;
    double x = (size.width - rowWidth) / 2;
    for (const auto& button : shown) {
        button->setFrame({x, startY - 30 - kPreviewShareSide, kPreviewShareSide, kPreviewShareSide});
        x += kPreviewShareSide + kPreviewShareGap;
    }
    startButton_->setFrame({(size.width - kPreviewStartWidth) / 2, startY, kPreviewStartWidth, kPreviewStartHeight});
}

void RMLivePreviewViewController::refreshShareButtons() {
    const auto& targets = shareTargets();
    for (std::size_t i = 0; i < shareButtons_.size() && i < targets.size(); ++i) {
        const bool chosen = targets[i] == selectedShareTarget_;
        shareButtons_[i]->setSelected(chosen);
        shareButtons_[i]->setAlpha(chosen ? 1.0 : 0.4);
    }
}

void RMLivePreviewViewController::refreshBeautyButton() {
    if (beautyButton_ && broadcast_) beautyButton_->setAlpha(broadcast_->isBeautyOn() ? 1.0 : 0.5);
}

// ---- actions ------------------------------------------------------------------

void RMLivePreviewViewController::flipClicked() {
    if (broadcast_) broadcast_->flipCamera();
}

void RMLivePreviewViewController::beautyClicked() {
    if (broadcast_) broadcast_->switchBeauty();
    refreshBeautyButton();
}

void RMLivePreviewViewController::closeClicked() {
    if (previewRequest_) previewRequest_->cancel();
    previewRequest_ = nullptr;
    if (closeBlock_) closeBlock_();
}

void RMLivePreviewViewController::askForPicture() {
    askedForPicture_ = true;
    std::shared_ptr<ui::ViewController> presenter = parentViewController();
    if (!presenter) presenter = std::static_pointer_cast<ui::ViewController>(self());
    if (presenter->presentedViewController()) return;
    // The picker uploads the picture itself; nothing comes back to wait for.
    auto picker = QVImagePickerViewController::create();
    presenter->presentViewController(makeRootNavigationController(picker), true);
}

void RMLivePreviewViewController::startLive() {
    if (previewRequest_) return;
    if (themeField_) themeField_->resignFirstResponder();
    showChrysanthemumHUD(true);
    std::weak_ptr<RMLivePreviewViewController> weak = std::static_pointer_cast<RMLivePreviewViewController>(self());
    previewRequest_ = HomeRequestManager::sendLivePreView(
        kNotify, kHd, kVideoRate,
        [weak](const std::shared_ptr<QVLiveStream>& stream) {
            auto self = weak.lock();
            if (!self) return;
            self->previewRequest_ = nullptr;
            self->previewSucceeded(stream);
        },
        [weak](const HomeRequestManager::PreviewFailure& failure) {
            auto self = weak.lock();
            if (!self) return;
            self->previewRequest_ = nullptr;
            const std::string text =
                failure.error ? titleForError(*failure.error) : previewRefusalText(failure.refusal);
            self->previewFailed(text, failure.error);
        });
}

void RMLivePreviewViewController::previewSucceeded(const std::shared_ptr<QVLiveStream>& stream) {
    removeAllHUDViews(false);
    lastFailureText_.clear();
    shareGoLive(stream);
    // The completion may take this preview's last owner: hold it until done.
    auto keep = self();
    if (completion_) completion_(stream, std::nullopt);
    if (parentViewController()) removeFromParentViewController();
    if (auto root = viewIfLoaded()) root->removeFromSuperview();
}

void RMLivePreviewViewController::previewFailed(const std::string& text, const std::optional<base::Error>& error) {
    removeAllHUDViews(false);
    lastFailureText_ = text;
    spdlog::info("go-live: preview refused: {}", text);
    LiveHouseRequestManager::sendErrorLiveReport(nullptr, kPreviewErrorCode, nullptr, nullptr);
    showTimedHUD(true, text);
    auto keep = self();
    if (completion_) {
        completion_(nullptr, error ? error : std::optional<base::Error>(errorWithCode("FAILED", text)));
    }
}

void RMLivePreviewViewController::shareGoLive(const std::shared_ptr<QVLiveStream>& stream) {
    if (selectedShareTarget_.empty() || !stream) return;
    const std::string roomId = previewValue(stream->roomId);
    if (roomId.empty()) return;
    auto profile = QVProfile::currentProfile();
    const std::string name = profile ? previewValue(profile->username) : std::string();
    const std::string topic = previewValue(UserGlobalSetting::getLiveTopic());
    const std::string themed = previewValue(UserGlobalSetting::getLiveTopicWithTheme());
    const std::string showTheme = theme();
    std::string text = !showTheme.empty() && !themed.empty() ? previewSubstitute(themed, showTheme) : topic;
    if (text.empty()) text = showTheme.empty() ? name : showTheme;
    const std::string title = name.empty() ? text : name;
    auto config = QVApp::sharedApp().config();
    const std::string url = "http://" + (config ? config->webHostName() : std::string()) + "/room/" + roomId;
    auto manager = UMShareManager::shareManager();
    manager->setRoomId(roomId);
    manager->setRoomType(roomType_);
    // Shared while going live: the manager never reports it to the room.
    std::shared_ptr<ui::ViewController> presenter = parentViewController();
    if (!presenter) presenter = std::static_pointer_cast<ui::ViewController>(self());
    manager->umShare(presenter, title, text, nullptr, selectedShareTarget_, url, true);
}
