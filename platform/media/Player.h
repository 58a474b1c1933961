#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/base/Error.h"
#include "platform/base/TimePoint.h"
#include "platform/media/PlayerNotice.h"
#include "platform/media/PlayerSettings.h"

namespace base {
class DisplayLink;
}
namespace gfx {
class Bitmap;
}

namespace media {

class PlayerCore;

// Plays a live HTTP-FLV stream or a local file (mp4, flv). Lives on the main
// thread: every method, handler and notice runs there. Reading and decoding
// run on threads of their own that this object never waits for, so stop()
// and time-outs cost the main thread nothing.
// A live stream plays on through what real senders do: timestamps that start
// again, a file header sent again, a track that stops for a while, starts
// late or changes codec; a track it cannot decode fails it, named in the
// error. Pictures larger than a screen are scaled down when converted; those
// past what is decoded at all fail the stream, saying so.
class Player : public std::enable_shared_from_this<Player> {
public:
    using NoticeHandler = std::function<void(PlayerNotice notice, const base::Error* error)>;
    using FrameHandler = std::function<void(const std::shared_ptr<const gfx::Bitmap>& frame)>;
    // A shown frame's media time and the player's clock when it was shown.
    using PresentObserver = std::function<void(double pts, double clock)>;
    // Runs on the sound device's thread: samples handed to the device and the
    // media time of the first.
    using AudioTap = std::function<void(double pts, std::span<const std::int16_t> samples, int channels, int rate)>;

    // A URL (http://, https://) plays as a live stream; anything else as a file.
    static std::shared_ptr<Player> create(std::string url, PlayerSettings settings = {});
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    const std::string& url() const { return url_; }
    bool isLive() const { return live_; }

    void setNoticeHandler(NoticeHandler handler) { noticeHandler_ = std::move(handler); }
    void setFrameHandler(FrameHandler handler) { frameHandler_ = std::move(handler); }
    void setPresentObserver(PresentObserver observer) { presentObserver_ = std::move(observer); }
    void setAudioTap(AudioTap tap);  // before prepare()

    // Opens the input and shows the first frame (notice 1); playback starts
    // then if play() was called.
    void prepare();
    // Plays (preparing first when needed). A finished file stays finished.
    void play();
    void pause();
    // Ends reading, decoding and sound; the last frame stays with its owner.
    // Every call after it, and stop() itself again, does nothing.
    void stop();

    void setMuted(bool muted);
    bool isMuted() const { return muted_; }
    bool isPlaying() const;
    PlayerState state() const { return state_; }
    const std::optional<base::Error>& error() const { return error_; }

    // A file's length in seconds, readable before playing; nothing for live streams.
    std::optional<double> duration();
    // From prepare() to the first shown frame.
    std::optional<base::Duration> loadingTime() const { return loadingTime_; }
    // Stalls since the last take, then counting starts again.
    int takeStallCount();
    int stallCount() const { return stalls_; }
    // Frames decoded or received but never shown: late for the clock, or
    // skipped to catch up with a live stream.
    int droppedFrames() const;
    int catchUps() const;
    int presentedFrames() const { return presented_; }
    // The media time being shown; nothing before the first frame.
    std::optional<double> currentTime() const;
    // The newest media time received from the source.
    double newestReceivedTime() const;

    // Players of files between prepare() and their first frame (or their
    // end): scripted runs let real time pass for them, as for transfers.
    static std::size_t preparingFileCount();

    explicit Player(std::string url, PlayerSettings settings);  // use create()

private:
    void countPreparing(bool preparing);
    void tick(base::DisplayLink& link);
    void tickPaced(base::TimePoint now);
    void tickUnpaced();
    bool endIfDone();
    void present(double pts, std::shared_ptr<const gfx::Bitmap> bitmap, double clock);
    void startClock(double fromPts, base::TimePoint now);
    void holdClock(base::TimePoint now);
    void enter(PlayerState state, std::optional<PlayerNotice> notice);
    void fail(base::Error error);
    void stopThreads();

    std::string url_;
    PlayerSettings settings_;
    bool live_ = false;
    bool countedPreparing_ = false;
    std::shared_ptr<PlayerCore> core_;
    std::shared_ptr<base::DisplayLink> link_;
    NoticeHandler noticeHandler_;
    FrameHandler frameHandler_;
    PresentObserver presentObserver_;
    AudioTap pendingTap_;
    PlayerState state_ = PlayerState::Idle;
    bool wantPlay_ = false;
    bool muted_ = false;
    std::optional<base::Error> error_;
    std::optional<double> duration_;
    bool durationProbed_ = false;
    base::TimePoint prepareAt_{};
    base::TimePoint lastFrameAt_{};
    base::TimePoint playAt_{};
    double frameDuration_ = 0.04;
    std::optional<base::Duration> loadingTime_;
    int stalls_ = 0;
    int stallsSinceTake_ = 0;
    int dropped_ = 0;
    int presented_ = 0;
    double lastPresentedPts_ = -1;
};

} // namespace media
