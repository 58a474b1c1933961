#include "app/LiveHouse/Views/QVPlayerView.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "app/LiveHouse/Views/QVPlayerRecommendView.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "platform/base/String.h"
#include "app/Room/GiftEffect/QVPhysicsEffectView.h"
#include "app/Room/Player/QVFlvPlayer.h"
#include "app/Room/Views/QVDanmakuController.h"
#include "app/Room/Views/QVLHStarSendView.h"
#include "app/Room/Views/QVSendStarView.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Timer.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/FrameView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

// Where an address points, without its path and query (those may carry signatures).
std::string playerHostOf(const std::string& address) {
    auto scheme = address.find("://");
    auto start = scheme == std::string::npos ? 0 : scheme + 3;
    auto end = address.find('/', start);
    return address.substr(0, end);
}

bool playerAddressUsable(const std::string& address) {
    auto first = address.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return false;
    return address != "(null)";
}

std::shared_ptr<ui::Button> playerBarButton(const std::string& title) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setTitle(title);
    button->setTitleColor(gfx::Color::whiteColor());
    button->setTitleColor(gfx::Color::fromWhite(1, 0.4), ui::ControlState::Disabled);
    button->titleLabel()->setFont(typeset::Font::systemFont(12));
    button->setExclusiveTouch(true);
    return button;
}

} // namespace

class QVPlayerView::PlayerDelegate : public QVVideoPlayerDelegate {
public:
    PlayerDelegate(std::weak_ptr<QVPlayerView> view, std::uint64_t generation)
        : view_(std::move(view)), generation_(generation) {}
    void playerNotify(QVVideoPlayer&, int code) override {
        auto view = view_.lock();
        if (view && view->generation_ == generation_) view->playerNotify(code);
    }

private:
    std::weak_ptr<QVPlayerView> view_;
    std::uint64_t generation_;
};

gfx::Size QVPlayerView::portraitSize(bool isLiveHouse) {
    const auto screen = ui::Screen::main().bounds().size;
    const double width = std::min(screen.width, screen.height);
    return {width, std::floor(width * (isLiveHouse ? 9.0 / 16 : 3.0 / 4))};
}

std::shared_ptr<QVPlayerView> QVPlayerView::initWithDelegate(const std::weak_ptr<QVPlayerViewDelegate>& delegate,
                                                             bool isLiveHouse) {
    const auto size = portraitSize(isLiveHouse);
    auto view = std::make_shared<QVPlayerView>(gfx::Rect{0, 0, size.width, size.height}, isLiveHouse);
    view->delegate_ = delegate;
    view->build();
    return view;
}

QVPlayerView::QVPlayerView(const gfx::Rect& frame, bool isLiveHouse) : ui::View(frame), isLiveHouse_(isLiveHouse) {}

QVPlayerView::~QVPlayerView() {
    ++generation_;
    if (retryTimer_) retryTimer_->invalidate();
    if (toolbarTimer_) toolbarTimer_->invalidate();
    if (followLivingTimer_) followLivingTimer_->invalidate();
    if (player_) player_->stop();
    if (danmaku_) danmaku_->stopNotificationCheck();
}

void QVPlayerView::build() {
    setBackgroundColor(gfx::Color::blackColor());
    setClipsToBounds(true);
    videoHolder_ = ui::View::create(bounds());
    videoHolder_->setUserInteractionEnabled(false);
    addSubview(videoHolder_);

    // The sound mode's own face.
    audioView_ = ui::View::create(bounds());
    audioView_->setBackgroundColor(gfx::Color::fromRgb(0x2A2236));
    auto audioTitle = ui::Label::create({0, 0, bounds().size.width, 24});
    audioTitle->setTextAlignment(ui::TextAlignment::Center);
    audioTitle->setFont(typeset::Font::boldSystemFont(16));
    audioTitle->setTextColor(gfx::Color::whiteColor());
    audioTitle->setText("声音模式");
    audioView_->addSubview(audioTitle);
    auto toVideo = playerBarButton("看视频");
    toVideo->setBackgroundColor(gfx::Color::fromWhite(1, 0.2));
    toVideo->setCornerRadius(4);
    std::weak_ptr<QVPlayerView> weak = std::static_pointer_cast<QVPlayerView>(shared_from_this());
    toVideo->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->tapButton(SoundMode);
    });
    audioView_->addSubview(toVideo);
    audioView_->setHidden(true);
    addSubview(audioView_);

    // A tap on the picture toggles the toolbar; a pinch is the full-screen button.
    auto picture = ui::Button::create(ui::ButtonType::Custom, bounds());
    picture->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->tapButton(TapPicture);
    });
    buttons_.push_back({TapPicture, picture});
    addSubview(picture);

    danmaku_ = QVDanmakuController::create();
    danmaku_->setViewFrame(bounds(), false);
    danmaku_->setOpenDanmuku(false);
    danmaku_->view()->setUserInteractionEnabled(false);
    addSubview(danmaku_->view());

    recommendView_ = QVPlayerRecommendView::create(bounds());
    recommendView_->chooseRoom = [weak](const std::string& roomId, const std::string& cover) {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->delegate()) delegate->playerViewWillOpenRecommendedRoom();
        if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToRoomWithRoomID(roomId, cover);
    };
    recommendView_->setHidden(true);
    addSubview(recommendView_);

    buildToolbars();

    activityImage_ = QVWebImageView::create({0, 0, kActivityWidth, kActivityHeight});
    activityImage_->setUserInteractionEnabled(false);
    activityButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, kActivityWidth, kActivityHeight});
    activityButton_->addSubview(activityImage_);
    activityButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->tapButton(Activity);
    });
    buttons_.push_back({Activity, activityButton_});
    activityButton_->setHidden(true);
    addSubview(activityButton_);

    followLivingView_ = ui::View::create({0, 0, 200, 28});
    followLivingView_->setBackgroundColor(gfx::Color::fromWhite(0, 0.6));
    followLivingView_->setCornerRadius(14);
    followLivingLabel_ = ui::Label::create({12, 0, 176, 28});
    followLivingLabel_->setFont(typeset::Font::systemFont(12));
    followLivingLabel_->setTextColor(gfx::Color::whiteColor());
    followLivingView_->addSubview(followLivingLabel_);
    followLivingDot_ = ui::View::create({4, 11, 6, 6});
    followLivingDot_->setCornerRadius(3);
    followLivingDot_->setBackgroundColor(gfx::Color::fromRgb(0xFF5450));
    followLivingDot_->setHidden(true);
    followLivingView_->addSubview(followLivingDot_);
    auto followLivingTap = ui::Button::create(ui::ButtonType::Custom, {0, 0, 200, 28});
    followLivingTap->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->tapButton(FollowLiving);
    });
    followLivingView_->addSubview(followLivingTap);
    followLivingView_->setHidden(true);
    addSubview(followLivingView_);

    updateToolbarTitles();
    updateOverlays();
    setNeedsLayout();
}

void QVPlayerView::buildToolbars() {
    std::weak_ptr<QVPlayerView> weak = std::static_pointer_cast<QVPlayerView>(shared_from_this());
    topBar_ = ui::View::create();
    topBar_->setBackgroundColor(gfx::Color::fromWhite(0, 0.45));
    bottomBar_ = ui::View::create();
    bottomBar_->setBackgroundColor(gfx::Color::fromWhite(0, 0.45));
    auto add = [&](std::uint64_t type, const std::string& title, const std::shared_ptr<ui::View>& bar) {
        auto button = playerBarButton(title);
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak, type](ui::Control&) {
            if (auto self = weak.lock()) self->tapButton(type);
        });
        buttons_.push_back({type, button});
        bar->addSubview(button);
        return button;
    };
    add(Back, "返回", topBar_);
    anchorLabel_ = ui::Label::create();
    anchorLabel_->setFont(typeset::Font::systemFont(13));
    anchorLabel_->setTextColor(gfx::Color::whiteColor());
    topBar_->addSubview(anchorLabel_);
    add(Follow, "关注", topBar_);
    add(Share, "分享", topBar_);
    add(Report, "举报", topBar_);
    add(Mute, "静音", bottomBar_);
    add(SoundMode, "只听声音", bottomBar_);
    add(Effects, "特效", bottomBar_);
    add(Danmaku, "弹幕", bottomBar_);
    add(RedPacket, "红包", bottomBar_);
    buttonGift_ = add(Gift, "礼物", bottomBar_);
    add(FullScreen, "全屏", bottomBar_);
    buttonFreeGift_ = QVLHStarSendView::initWithFrame({0, 0, kStarButtonSide, kStarButtonSide});
    buttonFreeGift_->sendBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->tapStarButton();
    });
    bottomBar_->addSubview(buttonFreeGift_);
    addSubview(topBar_);
    addSubview(bottomBar_);
}

std::shared_ptr<ui::Button> QVPlayerView::buttonForType(std::uint64_t type) const {
    for (const auto& [code, button] : buttons_)
        if (code == type) return button;
    return nullptr;
}

std::shared_ptr<ui::View> QVPlayerView::activityButton() const { return activityButton_; }

void QVPlayerView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    videoHolder_->setFrame(bounds());
    if (player_ && player_->view()) player_->view()->setFrame(bounds());
    if (auto picture = buttonForType(TapPicture)) picture->setFrame(bounds());
    audioView_->setFrame(bounds());
    const auto& audioParts = audioView_->subviews();
    audioParts[0]->setFrame({0, size.height / 2 - 30, size.width, 24});
    audioParts[1]->setFrame({size.width / 2 - 40, size.height / 2 + 2, 80, 28});
    // The lanes restart their clock when their frame is set: only on a change.
    if (danmaku_->view()->frame() != bounds() || danmaku_->isFullScreen() != fullScreen_)
        danmaku_->setViewFrame(bounds(), fullScreen_);
    recommendView_->setFrame(bounds());
    // Top bar: back, the anchor, then follow, share and report at the right.
    // In portrait the status bar keeps its strip over the picture.
    topBar_->setFrame({0, fullScreen_ ? 0.0 : kStatusBarHeight, size.width, kBarHeight});
    double right = size.width - 4;
    for (auto type : {Report, Share, Follow}) {
        auto button = buttonForType(type);
        const double width = type == Follow ? 52 : 40;
        if (button->hidden()) continue;
        button->setFrame({right - width, 0, width, kBarHeight});
        right -= width + 2;
    }
    buttonForType(Back)->setFrame({4, 0, 40, kBarHeight});
    anchorLabel_->setFrame({48, 0, std::max(0.0, right - 52), kBarHeight});
    // Bottom bar: full screen and the switches at the left; gift and stars at
    // the right, clear of the room's avatar in portrait.
    bottomBar_->setFrame({0, size.height - kBarHeight, size.width, kBarHeight});
    double x = 4;
    for (auto type : {FullScreen, Mute, SoundMode, Effects, Danmaku, RedPacket}) {
        auto button = buttonForType(type);
        if (button->hidden()) continue;
        const double width = type == SoundMode ? 58 : 36;
        button->setFrame({x, 0, width, kBarHeight});
        x += width + 2;
    }
    double end = size.width - (fullScreen_ ? 8 : 72);
    buttonFreeGift_->setFrame({end - kStarButtonSide, (kBarHeight - kStarButtonSide) / 2, kStarButtonSide, kStarButtonSide});
    end -= kStarButtonSide + 4;
    buttonGift_->setFrame({end - 36, 0, 36, kBarHeight});
    activityButton_->setFrame({size.width - kActivityWidth - 6, size.height - kBarHeight - kActivityHeight - 4,
                               kActivityWidth, kActivityHeight});
    followLivingView_->setFrame({8, topBar_->frame().maxY() + 6, 200, 28});
    if (starRain_) starRain_->setFrame(bounds());
}

// ---- Stream

void QVPlayerView::play() {
    const std::string& address = audioOnly_ ? audioAddress_ : videoAddress_;
    active_ = true;
    if (!playerAddressUsable(address)) {
        stopPlayer();
        setIsRecommendVisible(true);
        return;
    }
    startPlayer(address);
}

void QVPlayerView::startPlayer(const std::string& address) {
    stopPlayer();
    ++generation_;
    currentAddress_ = address;
    spdlog::info("live-house player: playing {} ({})", playerHostOf(address), audioOnly_ ? "sound" : "video");
    player_ = playerFactory_ ? playerFactory_(address) : QVFlvPlayer::playerWithPlayerUrl(address);
    if (!player_) return;
    playerDelegate_ = std::make_shared<PlayerDelegate>(std::static_pointer_cast<QVPlayerView>(shared_from_this()),
                                                       generation_);
    player_->setDelegate(playerDelegate_);
    player_->setMuted(mute_);
    if (auto video = player_->view()) {
        video->setFrame(bounds());
        video->setHidden(audioOnly_);
        videoHolder_->addSubview(video);
        if (auto frames = std::dynamic_pointer_cast<ui::FrameView>(video)) {
            std::weak_ptr<QVPlayerView> weak = std::static_pointer_cast<QVPlayerView>(shared_from_this());
            const auto generation = generation_;
            frames->setFirstFrameCompositedHandler([weak, generation] {
                auto self = weak.lock();
                if (!self || self->generation_ != generation || !self->active_) return;
                if (auto delegate = self->delegate()) delegate->playerViewDidShowFirstFrame();
            });
        }
    }
    player_->play();
}

void QVPlayerView::stopPlayer() {
    ++generation_;
    if (retryTimer_) retryTimer_->invalidate();
    retryTimer_ = nullptr;
    if (player_) {
        player_->stop();
        if (auto video = player_->view()) video->removeFromSuperview();
    }
    player_ = nullptr;
    playerDelegate_ = nullptr;
    playing_ = false;
    currentAddress_.clear();
}

void QVPlayerView::stop() {
    active_ = false;
    stopPlayer();
    if (auto delegate = this->delegate()) delegate->playerViewDidStopPlay();
}

void QVPlayerView::pause() {
    if (player_) player_->pause();
}

void QVPlayerView::resume() {
    if (player_ && active_) player_->play();
}

void QVPlayerView::playerNotify(int code) {
    auto delegate = this->delegate();
    switch (code) {
    case QVVideoPlayerNotifyPrepared:
        playing_ = true;
        retryCount_ = 0;
        setIsRecommendVisible(false);
        if (delegate) delegate->playerViewDidStartPlay();
        break;
    case QVVideoPlayerNotifyStalled:
        if (delegate) delegate->playerViewDidLoadingStuck();
        break;
    case QVVideoPlayerNotifyError:
    case QVVideoPlayerNotifyCompleted:
        playing_ = false;
        scheduleRetry();
        if (delegate) delegate->playerViewDidErrorOnMediaData();
        break;
    default:
        break;
    }
}

void QVPlayerView::scheduleRetry() {
    if (retryTimer_) retryTimer_->invalidate();
    const auto generation = generation_;
    std::weak_ptr<QVPlayerView> weak = std::static_pointer_cast<QVPlayerView>(shared_from_this());
    retryTimer_ = base::Timer::scheduled(
        std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(kRetrySeconds)), false,
        [weak, generation](base::Timer&) {
            auto self = weak.lock();
            if (!self || self->generation_ != generation || !self->active_) return;
            self->retryTimer_ = nullptr;
            self->retryCount_ += 1;
            self->play();
        });
}

// ---- Switches

void QVPlayerView::setIsAudioOnly(bool audioOnly) {
    audioOnly_ = audioOnly;
    updateToolbarTitles();
    updateOverlays();
}

void QVPlayerView::setIsMute(bool mute) {
    mute_ = mute;
    if (player_) player_->setMuted(mute);
    updateToolbarTitles();
}

void QVPlayerView::setIsEffectEnabled(bool enabled) {
    effectEnabled_ = enabled;
    // Switched off, the rain stands still, out of sight and empty.
    if (starRain_) {
        starRain_->setPause(!enabled);
        starRain_->setHidden(!enabled);
        if (!enabled) starRain_->clearAllGifts();
    }
    updateToolbarTitles();
}

void QVPlayerView::setIsDanmakuEnabled(bool enabled) {
    danmakuEnabled_ = enabled;
    danmaku_->setOpenDanmuku(fullScreen_ && danmakuEnabled_);
    updateToolbarTitles();
}

void QVPlayerView::setIsToolbarVisible(bool visible) {
    toolbarVisible_ = visible;
    topBar_->setHidden(!visible);
    bottomBar_->setHidden(!visible);
    if (!visible) hideSendStarView();
}

void QVPlayerView::setIsFullScreen(bool fullScreen) {
    fullScreen_ = fullScreen;
    const auto screen = ui::Screen::main().bounds().size;
    const auto portrait = portraitSize(isLiveHouse_);
    if (fullScreen) setFrame({0, 0, std::max(screen.width, screen.height), std::min(screen.width, screen.height)});
    else setFrame({0, 0, portrait.width, portrait.height});
    danmaku_->setFullScreen(fullScreen);
    danmaku_->setOpenDanmuku(fullScreen && danmakuEnabled_);
    updateToolbarTitles();
    setNeedsLayout();
    layoutIfNeeded();
}

void QVPlayerView::setIsRecommendVisible(bool visible) {
    recommendVisible_ = visible;
    recommendView_->setHidden(!visible);
    if (visible) {
        bringSubviewToFront(recommendView_);
        bringSubviewToFront(topBar_);
        if (anchor_ && anchor_->anchorID) recommendView_->loadForAnchor(anchor_->anchorID->utf8());
    }
}

void QVPlayerView::setIsFollowAllowed(bool allowed) {
    followAllowed_ = allowed;
    updateToolbarTitles();
}

void QVPlayerView::setIsFollowed(bool followed) {
    followed_ = followed;
    updateToolbarTitles();
}

void QVPlayerView::setIsRedEnvelopVisible(bool visible) {
    redEnvelopVisible_ = visible;
    updateToolbarTitles();
}

void QVPlayerView::setAnchor(const std::shared_ptr<RoomAnchorObject>& anchor) {
    anchor_ = anchor;
    anchorLabel_->setText(anchor && anchor->nickName ? anchor->nickName->utf8() : std::string());
}

void QVPlayerView::updateToolbarTitles() {
    buttonForType(Mute)->setTitle(mute_ ? "开声音" : "静音");
    buttonForType(SoundMode)->setTitle(audioOnly_ ? "看视频" : "只听声音");
    buttonForType(Effects)->setTitle(effectEnabled_ ? "特效" : "特效关");
    buttonForType(Danmaku)->setTitle(danmakuEnabled_ ? "弹幕" : "弹幕关");
    buttonForType(FullScreen)->setTitle(fullScreen_ ? "退出" : "全屏");
    auto follow = buttonForType(Follow);
    follow->setHidden(!followAllowed_);
    follow->setTitle(followed_ ? "已关注" : "关注");
    buttonForType(RedPacket)->setHidden(!redEnvelopVisible_);
    setNeedsLayout();
}

void QVPlayerView::updateOverlays() {
    audioView_->setHidden(!audioOnly_);
    if (player_ && player_->view()) player_->view()->setHidden(audioOnly_);
}

void QVPlayerView::tapButton(std::uint64_t type) {
    if (auto delegate = this->delegate()) delegate->playerViewDidTapButton(type);
}

void QVPlayerView::hideToolbarAfter(double seconds) {
    if (toolbarTimer_) toolbarTimer_->invalidate();
    std::weak_ptr<QVPlayerView> weak = std::static_pointer_cast<QVPlayerView>(shared_from_this());
    toolbarTimer_ = base::Timer::scheduled(
        std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(seconds)), false, [weak](base::Timer&) {
            auto self = weak.lock();
            if (!self) return;
            self->toolbarTimer_ = nullptr;
            self->setIsToolbarVisible(false);
        });
}

void QVPlayerView::cancelHideFollowLiving() {
    if (toolbarTimer_) toolbarTimer_->invalidate();
    toolbarTimer_ = nullptr;
}

// ---- The followed anchor gone live

void QVPlayerView::setFollowLivingItem(const std::optional<FollowLivingItem>& item) {
    followLivingItem_ = item;
    followLivingLabel_->setText(item ? item->anchorName + " 正在直播" : std::string());
}

void QVPlayerView::setIsFollowlivingShowDot(bool show) { followLivingDot_->setHidden(!show); }

void QVPlayerView::setIsFollowLivingVisible(bool visible) {
    followLivingVisible_ = visible;
    followLivingView_->setHidden(!visible);
    if (visible) bringSubviewToFront(followLivingView_);
}

void QVPlayerView::hideFollowLivingUserAfter(double seconds) {
    cancelHideFollowLiving();
    if (followLivingTimer_) followLivingTimer_->invalidate();
    std::weak_ptr<QVPlayerView> weak = std::static_pointer_cast<QVPlayerView>(shared_from_this());
    followLivingTimer_ = base::Timer::scheduled(
        std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(seconds)), false, [weak](base::Timer&) {
            auto self = weak.lock();
            if (!self) return;
            self->followLivingTimer_ = nullptr;
            self->setIsFollowLivingVisible(false);
        });
}

// ---- Danmaku

void QVPlayerView::danmakuStartNotificationCheck() { danmaku_->startNotificationCheck(); }
void QVPlayerView::danmakuStopNotificationCheck() { danmaku_->stopNotificationCheck(); }

void QVPlayerView::danmakuAddCommonMessage(const std::shared_ptr<QVCommenDanmukuInfo>& info) {
    if (!fullScreen_ || !danmakuEnabled_) return;
    danmaku_->addCommonMessage(info);
}

void QVPlayerView::danmakuAddHornMessage(const std::string& text) { danmaku_->addHornMessage(text); }

void QVPlayerView::danmakuAddBigGiftMessage(const std::shared_ptr<QVBigGiftNotifyInfo>& info) {
    danmaku_->addBigGiftMessage(info);
}

// ---- Stars, gifts and the activity

void QVPlayerView::setStarCount(std::int64_t count) { buttonFreeGift_->setStarCount(count); }

void QVPlayerView::updateSendStarView(std::int64_t count) {
    if (sendStarView_) sendStarView_->updateBtnsState(count);
}

void QVPlayerView::setStarProgress(double progress, double duration) { buttonFreeGift_->setProgress(progress, duration); }

void QVPlayerView::tapStarButton() {
    if (buttonFreeGift_->starCount() < 1) {
        if (auto delegate = this->delegate()) delegate->handleWithoutStar();
        return;
    }
    if (auto delegate = this->delegate()) delegate->judgeLogin();
    if (sendStarView_ && sendStarView_->isShow()) {
        hideSendStarView();
        return;
    }
    // The 1, 10 and 50 fly out of the star button over the picture.
    sendStarView_ = QVSendStarView::initWithFrame(bounds(), 1, std::static_pointer_cast<ui::View>(shared_from_this()),
                                                  buttonFreeGift_);
    sendStarView_->setDelegate(starDelegate_);
    sendStarView_->updateBtnsState(buttonFreeGift_->starCount());
    sendStarView_->showSendStarView();
    buttonFreeGift_->sendBtn()->setSelected(true);
}

void QVPlayerView::hideSendStarView() {
    if (sendStarView_) sendStarView_->hideSendStarView();
    buttonFreeGift_->sendBtn()->setSelected(false);
}

void QVPlayerView::effectAddStarsWithCount(std::int64_t count, bool fromCurrentUser) {
    if (!effectEnabled_ || count < 1) return;
    if (!isLiveHouse_ || fromCurrentUser) {
        if (!starRain_) {
            starRain_ = QVPhysicsEffectView::create(bounds());
            starRain_->setUserInteractionEnabled(false);
            starRain_->setMotionEnabled(true);
            insertSubviewAbove(starRain_, danmaku_->view());
        }
        for (std::int64_t i = 0; i < std::min<std::int64_t>(count, 50); ++i) starRain_->addStarFromMe(fromCurrentUser);
    }
}

void QVPlayerView::setActivityImageURL(const std::optional<std::string>& url) {
    const std::string next = url.value_or("");
    if (next == activityImageURL_) return;
    activityImageURL_ = next;
    activityButton_->setHidden(next.empty());
    if (!next.empty()) {
        activityImage_->setImageWithURL(next);
        bringSubviewToFront(activityButton_);
    }
}
