#include "platform/media/Player.h"

#include <atomic>

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/DisplayLink.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Bitmap.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaInfo.h"
#include "platform/media/PlayerCore.h"
#include "platform/media/PlayerThreads.h"

namespace media {

namespace {

bool playerUrlIsLive(const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://") || url.starts_with("rtmp://");
}

// A frame shown a little early beats one shown a tick late.
constexpr double kPlayerEarlyPresent = 0.008;
// Without a video frame for this long (and at least three frame lengths) playback stalls.
constexpr double kPlayerStallAfter = 0.25;
// The sound device gets this long to start the clock before video runs on its own.
constexpr double kPlayerAudioStartGrace = 0.5;

}  // namespace

std::shared_ptr<Player> Player::create(std::string url, PlayerSettings settings) {
    return std::make_shared<Player>(std::move(url), settings);
}

Player::Player(std::string url, PlayerSettings settings)
    : url_(std::move(url)), settings_(settings), live_(playerUrlIsLive(url_)) {}

namespace {
std::atomic<std::size_t> playerPreparingFiles{0};
} // namespace

std::size_t Player::preparingFileCount() { return playerPreparingFiles.load(); }

void Player::countPreparing(bool preparing) {
    if (live_ || preparing == countedPreparing_) return;
    countedPreparing_ = preparing;
    if (preparing)
        playerPreparingFiles.fetch_add(1);
    else
        playerPreparingFiles.fetch_sub(1);
}

Player::~Player() {
    countPreparing(false);
    stopThreads();
}

void Player::setAudioTap(AudioTap tap) {
    if (state_ != PlayerState::Idle) return;
    pendingTap_ = std::move(tap);
}

void Player::prepare() {
    if (state_ != PlayerState::Idle) return;
    prepareAt_ = base::Clock::now();
    core_ = std::make_shared<PlayerCore>(url_, settings_, live_);
    core_->muted = muted_;
    core_->audioTap = std::move(pendingTap_);
    if (!settings_.paced) {
        std::weak_ptr<Player> weakSelf = weak_from_this();
        core_->framesReady = [weakSelf] {
            base::DispatchQueue::main().async([weakSelf] {
                auto self = weakSelf.lock();
                if (self && self->core_ && self->link_) self->tick(*self->link_);
            });
        };
    }
    state_ = PlayerState::Preparing;
    countPreparing(true);
    startPlayerThreads(core_);
    link_ = base::DisplayLink::create(shared_from_this(), &Player::tick);
    link_->add(base::RunLoop::main());
}

void Player::play() {
    switch (state_) {
    case PlayerState::Idle:
        wantPlay_ = true;
        prepare();
        return;
    case PlayerState::Preparing:
        wantPlay_ = true;
        return;
    case PlayerState::Ready:
    case PlayerState::Paused: {
        wantPlay_ = true;
        double from = lastPresentedPts_;
        {
            std::lock_guard lock(core_->mutex);
            // A live stream may have moved on while paused.
            if (!core_->frames.empty()) from = std::max(from, core_->frames.front().pts);
        }
        startClock(from, base::Clock::now());
        enter(PlayerState::Playing, std::nullopt);
        return;
    }
    default:
        return;
    }
}

void Player::pause() {
    switch (state_) {
    case PlayerState::Preparing:
        wantPlay_ = false;
        return;
    case PlayerState::Playing:
    case PlayerState::Stalled:
        wantPlay_ = false;
        holdClock(base::Clock::now());
        enter(PlayerState::Paused, PlayerNotice::Paused);
        return;
    default:
        return;
    }
}

void Player::stop() {
    if (state_ == PlayerState::Stopped) return;
    stopThreads();
    wantPlay_ = false;
    state_ = PlayerState::Stopped;
    countPreparing(false);
}

void Player::stopThreads() {
    if (link_) {
        link_->invalidate();
        link_.reset();
    }
    if (core_) {
        {
            std::lock_guard lock(core_->mutex);
            dropped_ += core_->droppedFrames;
            core_->droppedFrames = 0;
        }
        core_->abort = true;
        core_->notifyAll();
        core_.reset();
    }
}

void Player::setMuted(bool muted) {
    muted_ = muted;
    if (core_) core_->muted = muted;
}

bool Player::isPlaying() const {
    return state_ == PlayerState::Playing || state_ == PlayerState::Stalled ||
           (state_ == PlayerState::Preparing && wantPlay_);
}

std::optional<double> Player::duration() {
    if (live_) return std::nullopt;
    if (core_) {
        std::lock_guard lock(core_->mutex);
        if (core_->duration) duration_ = core_->duration;
    }
    if (!duration_ && !durationProbed_) {
        durationProbed_ = true;
        auto probed = probeDuration(url_);
        if (probed) duration_ = probed.value();
    }
    return duration_;
}

int Player::takeStallCount() {
    int count = stallsSinceTake_;
    stallsSinceTake_ = 0;
    return count;
}

int Player::droppedFrames() const {
    if (!core_) return dropped_;
    std::lock_guard lock(core_->mutex);
    return dropped_ + core_->droppedFrames;
}

int Player::catchUps() const {
    if (!core_) return 0;
    std::lock_guard lock(core_->mutex);
    return core_->catchUps;
}

std::optional<double> Player::currentTime() const {
    if (presented_ == 0) return std::nullopt;
    if (!core_) return lastPresentedPts_;
    return core_->clock.now(base::Clock::now()).value_or(lastPresentedPts_);
}

double Player::newestReceivedTime() const {
    if (!core_) return 0;
    std::lock_guard lock(core_->mutex);
    return core_->newestPacketPts;
}

void Player::startClock(double fromPts, base::TimePoint now) {
    playAt_ = now;
    bool audio = false;
    {
        std::lock_guard lock(core_->mutex);
        audio = core_->hasAudioOutput && !core_->audioEndedLocked() && !core_->soundReleased;
        if (core_->hasAudioOutput) core_->audioHold = false;
    }
    // With sound the device moves the clock from the next sample it plays.
    if (!audio) core_->clock.set(fromPts, now, true);
}

void Player::holdClock(base::TimePoint now) {
    {
        std::lock_guard lock(core_->mutex);
        core_->audioHold = true;
    }
    core_->clock.freeze(now);
}

void Player::enter(PlayerState state, std::optional<PlayerNotice> notice) {
    if (state_ == state) return;
    state_ = state;
    if (state != PlayerState::Preparing) countPreparing(false);
    bool terminal = state == PlayerState::Completed || state == PlayerState::Failed;
    if (terminal) {
        // The last frame stays on screen; the threads have ended or end now.
        stopThreads();
    }
    if (notice && noticeHandler_) {
        // The handler may drop the last reference to this player.
        auto keep = shared_from_this();
        auto handler = noticeHandler_;
        handler(*notice, error_ ? &*error_ : nullptr);
    }
}

void Player::fail(base::Error error) {
    spdlog::warn("player: failed: {}", error.description());
    error_ = std::move(error);
    enter(PlayerState::Failed, PlayerNotice::Failed);
}

void Player::present(double pts, std::shared_ptr<const gfx::Bitmap> bitmap, double clock) {
    ++presented_;
    lastPresentedPts_ = pts;
    lastFrameAt_ = base::Clock::now();
    if (frameHandler_) frameHandler_(bitmap);
    if (presentObserver_) presentObserver_(pts, clock);
}

void Player::tick(base::DisplayLink&) {
    if (!core_) return;
    auto keep = shared_from_this();
    if (endIfDone()) return;
    if (settings_.paced)
        tickPaced(base::Clock::now());
    else
        tickUnpaced();
}

// The input failed to open, or everything decoded has been shown.
bool Player::endIfDone() {
    std::optional<base::Error> failure;
    bool done = false;
    {
        std::lock_guard lock(core_->mutex);
        if (core_->readerDone && !core_->opened) {
            failure = core_->readerError.value_or(mediaError(MediaErrorCode::OpenFailed, "the input did not open"));
            done = true;
        } else if (core_->decoderDone && core_->frames.empty()) {
            failure = core_->decoderError;
            done = true;
            if (!failure && presented_ == 0 && core_->setup && core_->setup->video)
                failure = mediaError(MediaErrorCode::NoDecodableStream, "the stream ended before its first frame");
        }
    }
    if (!done) return false;
    if (failure)
        fail(std::move(*failure));
    else
        enter(PlayerState::Completed, PlayerNotice::Completed);
    return true;
}

void Player::tickUnpaced() {
    std::deque<DecodedFrame> ready;
    {
        std::lock_guard lock(core_->mutex);
        ready.swap(core_->frames);
    }
    core_->wake.notify_all();
    for (auto& frame : ready) {
        if (!core_) return;
        if (state_ == PlayerState::Preparing) {
            loadingTime_ = base::Clock::now() - prepareAt_;
            present(frame.pts, frame.bitmap, frame.pts);
            enter(PlayerState::Playing, PlayerNotice::Prepared);
        } else {
            present(frame.pts, frame.bitmap, frame.pts);
        }
    }
}

void Player::tickPaced(base::TimePoint now) {
    std::optional<DecodedFrame> show;
    bool videoStream = false;
    bool readerDone = false;
    bool stallNow = false;
    bool resumeNow = false;
    double resumeFrom = 0;
    std::optional<double> clock;
    std::optional<base::Error> stallFailure;
    {
        std::lock_guard lock(core_->mutex);
        videoStream = core_->setup && core_->setup->video;
        readerDone = core_->readerDone;
        auto& frames = core_->frames;
        switch (state_) {
        case PlayerState::Preparing:
            if (!frames.empty()) {
                show = frames.front();
                frames.pop_front();
            } else if (!videoStream && core_->hasAudioOutput && !core_->pcm.empty()) {
                show = DecodedFrame{core_->pcm.front().pts, 0, nullptr};
            }
            break;
        case PlayerState::Playing: {
            // The device may have closed right after its last samples, leaving
            // the clock held at their end.
            if (core_->audioEndedLocked()) core_->clock.release(now);
            // A sound track that started late plays as soon as its device is open.
            if (core_->hasAudioOutput && core_->audioHold.load()) core_->audioHold = false;
            clock = core_->clock.now(now);
            if (!clock && !frames.empty() && base::toSeconds(now - playAt_) > kPlayerAudioStartGrace) {
                // The sound has not started: let the pictures lead until it does.
                core_->clock.set(frames.front().pts, now, true);
                clock = frames.front().pts;
            }
            if (!clock) break;
            while (frames.size() >= 2 && frames[1].pts <= *clock + kPlayerEarlyPresent) {
                frames.pop_front();
                ++dropped_;
            }
            if (!frames.empty() && frames.front().pts <= *clock + kPlayerEarlyPresent) {
                show = frames.front();
                frames.pop_front();
            }
            double stallAfter = std::max(kPlayerStallAfter, 3 * frameDuration_);
            if (!show && !frames.empty() && !core_->clock.isRunning() &&
                base::toSeconds(now - lastFrameAt_) > stallAfter) {
                // The sound ran dry while pictures wait: they go on by the wall clock.
                core_->clock.set(frames.front().pts, now, true);
            }
            // Truly nothing to show: no picture waits and none is on its way
            // (the decoder may hold a few while the stream still flows), and
            // no sound plays either: while it does, the pictures wait for
            // theirs with the last one shown.
            if (!show && videoStream && frames.empty() && !readerDone && !core_->hasVideoPacketLocked() &&
                !core_->soundFlowingLocked() &&
                base::toSeconds(now - lastFrameAt_) > stallAfter &&
                base::toSeconds(now - core_->lastVideoPacketAt) > stallAfter)
                stallNow = true;
            break;
        }
        case PlayerState::Stalled:
            if (readerDone && core_->readerError) {
                // Nothing more will come: no point showing what is left.
                stallFailure = core_->readerError;
            } else if (!frames.empty()) {
                double ahead = std::max(core_->newestPacketPts, frames.back().pts) - frames.front().pts;
                if (readerDone || ahead >= base::toSeconds(settings_.resumeBuffer)) {
                    resumeNow = true;
                    resumeFrom = frames.front().pts;
                }
            } else if (readerDone) {
                resumeNow = true;
                resumeFrom = lastPresentedPts_;
            } else if (core_->hasAudioOutput && !core_->pcm.empty() &&
                       core_->newestPacketPts - core_->pcm.front().pts >= base::toSeconds(settings_.resumeBuffer)) {
                // The sound came back before the pictures: it plays while they wait.
                resumeNow = true;
                resumeFrom = core_->pcm.front().pts;
            }
            break;
        default:
            break;
        }
    }
    if (show || stallNow) core_->wake.notify_all();
    switch (state_) {
    case PlayerState::Preparing:
        if (!show) return;
        loadingTime_ = now - prepareAt_;
        if (show->duration > 0) frameDuration_ = show->duration;
        if (show->bitmap) {
            present(show->pts, show->bitmap, show->pts);
            if (!core_) return;  // the frame handler stopped the player
        } else {
            lastPresentedPts_ = show->pts;
            lastFrameAt_ = now;
        }
        if (wantPlay_) {
            startClock(show->pts, now);
            enter(PlayerState::Playing, PlayerNotice::Prepared);
        } else {
            enter(PlayerState::Ready, PlayerNotice::Prepared);
        }
        return;
    case PlayerState::Playing:
        if (show) {
            if (show->duration > 0) frameDuration_ = show->duration;
            present(show->pts, show->bitmap, clock.value_or(show->pts));
        } else if (stallNow) {
            ++stalls_;
            ++stallsSinceTake_;
            holdClock(now);
            enter(PlayerState::Stalled, PlayerNotice::Stalled);
        }
        return;
    case PlayerState::Stalled:
        if (stallFailure) {
            fail(std::move(*stallFailure));
        } else if (resumeNow) {
            lastFrameAt_ = now;
            startClock(resumeFrom, now);
            enter(PlayerState::Playing, PlayerNotice::Playable);
        }
        return;
    default:
        return;
    }
}

} // namespace media
