#include "app/Room/Player/RMPlayerContentView.h"

#include <chrono>

#include <spdlog/spdlog.h>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/Reachability.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Models/StreamInfoObject.h"
#include "app/Room/Player/QVFlvPlayer.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Ascii.h"
#include "platform/base/Clock.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Color.h"

namespace {

std::string playerContentText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// Only web addresses reach the player's demuxer.
bool playerContentIsWebAddress(const std::string& url) {
    return base::startsWithIgnoringAsciiCase(url, "http://") || base::startsWithIgnoringAsciiCase(url, "https://");
}

std::chrono::milliseconds playerContentSeconds(double seconds) {
    return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
}

} // namespace

// Hands the player's notices to the view while both live.
class RMPlayerContentView::PlayerDelegate : public QVVideoPlayerDelegate {
public:
    explicit PlayerDelegate(std::weak_ptr<RMPlayerContentView> view) : view_(std::move(view)) {}
    void playerNotify(QVVideoPlayer& player, int notifyCode) override {
        auto view = view_.lock();
        if (view && view->player_.get() == &player) view->playerNotify(notifyCode);
    }

private:
    std::weak_ptr<RMPlayerContentView> view_;
};

std::shared_ptr<RMPlayerContentView> RMPlayerContentView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<RMPlayerContentView>(frame);
    view->playerDelegate_ = std::make_shared<PlayerDelegate>(std::static_pointer_cast<RMPlayerContentView>(view->self()));
    return view;
}

RMPlayerContentView::RMPlayerContentView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::blackColor());
    setClipsToBounds(true);
    coverView_ = QVWebImageView::create(bounds());
    coverView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    coverView_->setClipsToBounds(true);
    coverView_->setUserInteractionEnabled(false);
    // The cover stands blurred behind the picture, as the room's backdrop.
    coverView_->setImageAction = [](QVWebImageView& view, std::int64_t, std::shared_ptr<gfx::Image> image) {
        view.setImage(image ? ImageQVAdd::imageByBlurDark(image) : nullptr);
    };
    addSubview(coverView_);
}

RMPlayerContentView::~RMPlayerContentView() {
    // The owner stops the view; this only lets go of what still runs.
    if (retryTimer_) retryTimer_->invalidate();
    if (recordTimer_) recordTimer_->invalidate();
    if (resolveRequest_) resolveRequest_->cancel();
    if (player_) player_->stop();
}

void RMPlayerContentView::setCoverURL(const std::string& url) {
    if (!url.empty() && url != coverView_->imageURL()) coverView_->setImageWithURL(url);
}

void RMPlayerContentView::layoutSubviews() {
    ui::View::layoutSubviews();
    coverView_->setFrame(bounds());
    if (player_ && player_->view()) player_->view()->setFrame(bounds());
}

std::string RMPlayerContentView::networkTypeText(std::int64_t status) {
    switch (status) {
    case ReachableViaWiFi: return "wifi";
    case ReachableVia2G: return "2G";
    case ReachableVia3G: return "3G";
    case ReachableVia4G: return "4G";
    default: return "unknown";
    }
}

std::string RMPlayerContentView::networkType() const {
    auto config = QVApp::sharedApp().config();
    auto monitor = config ? Reachability::reachabilityWithHostName(config->webHostName()) : nullptr;
    return networkTypeText(monitor ? monitor->currentReachabilityStatus() : NotReachable);
}

void RMPlayerContentView::playWithStream(const std::shared_ptr<StreamInfoObject>& stream) {
    stop();
    if (!stream) return;
    stream_ = stream;
    active_ = true;
    retryCount_ = 0;
    reportedStart_ = false;
    stalls_ = 0;
    const auto startMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(base::Clock::wallClockNow().time_since_epoch()).count();
    sessionID_ = UserGlobalSetting::getAppUUID() + "_" + std::to_string(startMs);
    resolveAndPlay();
}

void RMPlayerContentView::resolveAndPlay() {
    if (!active_ || !stream_) return;
    const auto generation = generation_;
    std::weak_ptr<RMPlayerContentView> weak = std::static_pointer_cast<RMPlayerContentView>(self());
    resolveRequest_ = LiveHouseRequestManager::getLiveStreamV2(
        stream_,
        [weak, generation](const std::shared_ptr<StreamInfoObject>& resolved) {
            auto self = weak.lock();
            if (!self || !self->active_ || self->generation_ != generation) return;
            self->resolveRequest_ = nullptr;
            const auto url = resolved ? playerContentText(resolved->url) : std::string();
            if (!playerContentIsWebAddress(url)) {
                spdlog::warn("room {}: the resolver named no web address to play", self->roomID_);
                self->scheduleRetry();
                return;
            }
            self->startPlayer(resolved);
        },
        [weak, generation](const base::Error& error) {
            auto self = weak.lock();
            if (!self || !self->active_ || self->generation_ != generation) return;
            self->resolveRequest_ = nullptr;
            spdlog::warn("room {}: stream resolution failed: {}", self->roomID_, error.description());
            self->scheduleRetry();
        });
}

void RMPlayerContentView::startPlayer(const std::shared_ptr<StreamInfoObject>& resolved) {
    stopPlayer();
    resolved_ = resolved;
    const auto url = playerContentText(resolved->url);
    player_ = playerFactory_ ? playerFactory_(url) : std::static_pointer_cast<QVVideoPlayer>(QVFlvPlayer::playerWithPlayerUrl(url));
    if (!player_) {
        scheduleRetry();
        return;
    }
    player_->setDelegate(playerDelegate_);
    if (auto video = player_->view()) {
        video->setFrame(bounds());
        video->setUserInteractionEnabled(false);
        // Hidden until its first frame: the cover shows meanwhile.
        video->setHidden(true);
        insertSubviewAbove(video, coverView_);
    }
    spdlog::info("room {}: playing {}", roomID_, url);
    player_->prepare();
    player_->play();
}

void RMPlayerContentView::stopPlayer() {
    ++generation_;
    playing_ = false;
    if (!player_) return;
    auto player = std::move(player_);
    player->setDelegate({});
    player->stop();
    if (auto video = player->view()) video->removeFromSuperview();
}

void RMPlayerContentView::scheduleRetry() {
    if (!active_) return;
    stopPlayer();
    if (retryTimer_) retryTimer_->invalidate();
    std::weak_ptr<RMPlayerContentView> weak = std::static_pointer_cast<RMPlayerContentView>(self());
    retryTimer_ = base::Timer::scheduled(playerContentSeconds(kRetrySeconds), false, [weak](base::Timer&) {
        auto self = weak.lock();
        if (!self || !self->active_) return;
        self->retryTimer_ = nullptr;
        ++self->retryCount_;
        self->resolveAndPlay();
    });
}

void RMPlayerContentView::playerNotify(int code) {
    if (!active_) return;
    switch (code) {
    case QVVideoPlayerNotifyPrepared: {
        playing_ = true;
        retryCount_ = 0;
        if (auto video = player_ ? player_->view() : nullptr) video->setHidden(false);
        spdlog::info("room {}: the first frame shows", roomID_);
        if (!reportedStart_) {
            reportedStart_ = true;
            LiveHouseRequestManager::reportMPR(sessionID_, roomID_, userID_, playerContentText(stream_->alias),
                                               playerContentText(resolved_->url), player_->loadingTimeMs(), networkType(),
                                               nullptr, nullptr);
            if (recordTimer_) recordTimer_->invalidate();
            std::weak_ptr<RMPlayerContentView> weak = std::static_pointer_cast<RMPlayerContentView>(self());
            recordTimer_ = base::Timer::scheduled(playerContentSeconds(kRecordSeconds), true, [weak](base::Timer&) {
                if (auto self = weak.lock()) self->sendRecord();
            });
        }
        if (auto delegate = delegate_.lock()) delegate->playerContentViewDidStartPlay(*this);
        break;
    }
    case QVVideoPlayerNotifyStalled:
        ++stalls_;
        break;
    case QVVideoPlayerNotifyCompleted:
    case QVVideoPlayerNotifyError:
        spdlog::info("room {}: playback {} (notify {}), retrying", roomID_,
                     code == QVVideoPlayerNotifyError ? "failed" : "ended", code);
        scheduleRetry();
        if (auto delegate = delegate_.lock()) delegate->playerContentViewDidFailPlay(*this);
        break;
    default:
        break;
    }
}

void RMPlayerContentView::sendRecord() {
    if (!active_ || !reportedStart_ || !stream_) return;
    const auto url = resolved_ ? playerContentText(resolved_->url) : std::string();
    LiveHouseRequestManager::reportCV(sessionID_, playerContentText(stream_->alias), roomID_, userID_, url, networkType(),
                                      std::exchange(stalls_, 0), nullptr, nullptr);
}

void RMPlayerContentView::stop() {
    const bool wasActive = active_;
    active_ = false;
    if (retryTimer_) retryTimer_->invalidate();
    retryTimer_ = nullptr;
    if (recordTimer_) recordTimer_->invalidate();
    recordTimer_ = nullptr;
    if (resolveRequest_) resolveRequest_->cancel();
    resolveRequest_ = nullptr;
    stopPlayer();
    if (wasActive && reportedStart_ && stream_) {
        LiveHouseRequestManager::reportMPE(sessionID_, roomID_, userID_, playerContentText(stream_->alias),
                                           resolved_ ? playerContentText(resolved_->url) : std::string(), nullptr, nullptr);
    }
    reportedStart_ = false;
}
