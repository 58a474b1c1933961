#include "app/Room/Player/QVFlvPlayer.h"

#include "platform/base/AppEvent.h"
#include "platform/base/NotificationCenter.h"
#include "platform/media/Player.h"
#include "platform/ui/FrameView.h"

std::shared_ptr<QVFlvPlayer> QVFlvPlayer::playerWithPlayerUrl(const std::string& url) {
    return playerWithPlayerUrl(url, media::PlayerSettings{});
}

std::shared_ptr<QVFlvPlayer> QVFlvPlayer::playerWithPlayerUrl(const std::string& url, media::PlayerSettings settings) {
    auto player = std::make_shared<QVFlvPlayer>(url, settings);
    player->wire();
    return player;
}

QVFlvPlayer::QVFlvPlayer(const std::string& url, media::PlayerSettings settings)
    : url_(url), player_(media::Player::create(url, settings)), view_(ui::FrameView::create()) {
    view_->setContentMode(ui::ContentMode::ScaleAspectFill);
}

QVFlvPlayer::~QVFlvPlayer() {
    player_->stop();
}

void QVFlvPlayer::wire() {
    std::weak_ptr<QVFlvPlayer> weakSelf = weak_from_this();
    player_->setFrameHandler([weakSelf](const std::shared_ptr<const gfx::Bitmap>& frame) {
        if (auto self = weakSelf.lock()) self->view_->showFrame(frame);
    });
    player_->setNoticeHandler([weakSelf](media::PlayerNotice notice, const base::Error*) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (auto delegate = self->delegate().lock()) delegate->playerNotify(*self, static_cast<int>(notice));
    });
}

void QVFlvPlayer::prepare() { player_->prepare(); }
void QVFlvPlayer::play() { player_->play(); }
void QVFlvPlayer::pause() { player_->pause(); }
void QVFlvPlayer::stop() { player_->stop(); }
bool QVFlvPlayer::muted() const { return player_->isMuted(); }
void QVFlvPlayer::setMuted(bool muted) { player_->setMuted(muted); }
std::shared_ptr<ui::View> QVFlvPlayer::view() const { return view_; }
bool QVFlvPlayer::isPlaying() const { return player_->isPlaying(); }

long QVFlvPlayer::loadingTimeMs() const {
    auto loading = player_->loadingTime();
    return loading ? static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(*loading).count()) : 0;
}

int QVFlvPlayer::takeBufferingCount() { return player_->takeStallCount(); }

void QVFlvPlayer::setFollowsApplicationState(bool follows) {
    if (follows == followsApplicationState_) return;
    followsApplicationState_ = follows;
    pausedByApplication_ = false;
    if (!follows) {
        resignObserver_.remove();
        activeObserver_.remove();
        return;
    }
    std::weak_ptr<QVFlvPlayer> weakSelf = weak_from_this();
    auto& center = base::NotificationCenter::defaultCenter();
    resignObserver_ = center.addObserver(base::ApplicationWillResignActiveNotification, nullptr,
                                         [weakSelf](const base::Notification&) {
                                             auto self = weakSelf.lock();
                                             if (!self || !self->isPlaying()) return;
                                             self->pausedByApplication_ = true;
                                             self->pause();
                                         });
    activeObserver_ = center.addObserver(base::ApplicationDidBecomeActiveNotification, nullptr,
                                         [weakSelf](const base::Notification&) {
                                             auto self = weakSelf.lock();
                                             if (!self || !self->pausedByApplication_) return;
                                             self->pausedByApplication_ = false;
                                             self->play();
                                         });
}
