#pragma once

// The single-anchor room's play core: the room's blurred cover, and over it
// the live video filling the view (aspect fill) from its first frame on.
// `playWithStream` resolves the room's stream through its play-list
// resolver and plays the FLV address it names (http or https only). A
// player error or end, a failed resolution or an address of another scheme
// is retried 2 s later with a new resolution, counted in `retryCount` (back
// to 0 once a frame shows). The play records of one play session share one
// id (the installation UUID, "_", the start in ms): "mpr" when the first
// frame shows, "cv1" every 60 s with the stalls since the last, "mpe" at
// `stop` when an "mpr" went out. Nothing is sent or told after `stop`.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Room/Player/QVVideoPlayer.h"
#include "platform/ui/View.h"

namespace base {
class Timer;
}
class BaseRequest;
class QVVideoPlayer;
class QVWebImageView;
class StreamInfoObject;

class RMPlayerContentViewDelegate {
public:
    virtual ~RMPlayerContentViewDelegate() = default;
    // The first frame of a playback shows.
    virtual void playerContentViewDidStartPlay(class RMPlayerContentView&) {}
    // A playback failed or ended; a retry is on its way.
    virtual void playerContentViewDidFailPlay(class RMPlayerContentView&) {}
};

class RMPlayerContentView : public ui::View {
public:
    static constexpr double kRetrySeconds = 2.0;
    static constexpr double kRecordSeconds = 60.0;

    // Makes the player of an address (tests give their own).
    using PlayerFactory = std::function<std::shared_ptr<QVVideoPlayer>(const std::string& url)>;

    static std::shared_ptr<RMPlayerContentView> create(const gfx::Rect& frame);
    explicit RMPlayerContentView(const gfx::Rect& frame);
    ~RMPlayerContentView() override;

    void setDelegate(std::weak_ptr<RMPlayerContentViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setPlayerFactory(PlayerFactory factory) { playerFactory_ = std::move(factory); }

    // The cover shown blurred under the video.
    void setCoverURL(const std::string& url);
    // What the play records name.
    void setRoomID(std::string roomId) { roomID_ = std::move(roomId); }
    void setUserID(std::string userId) { userID_ = std::move(userId); }

    // Stops what plays, then resolves and plays the stream (the room's
    // descriptor, with its resolver address).
    void playWithStream(const std::shared_ptr<StreamInfoObject>& stream);
    // Stops playing and retrying; sends "mpe" after an "mpr" of this session.
    void stop();

    bool playing() const { return playing_; }
    std::int64_t retryCount() const { return retryCount_; }
    void setRetryCount(std::int64_t count) { retryCount_ = count; }
    // The resolved stream now playing (or being started), and its session id.
    const std::shared_ptr<StreamInfoObject>& currentStream() const { return resolved_; }
    const std::string& sessionID() const { return sessionID_; }
    // Stalls since the last "cv1".
    std::int64_t stallsSinceRecord() const { return stalls_; }
    const std::shared_ptr<QVVideoPlayer>& player() const { return player_; }
    const std::shared_ptr<QVWebImageView>& coverView() const { return coverView_; }
    // The network type the records carry: "wifi", "2G", "3G", "4G" or "unknown".
    static std::string networkTypeText(std::int64_t reachabilityStatus);

    void layoutSubviews() override;

private:
    class PlayerDelegate;
    void resolveAndPlay();
    void startPlayer(const std::shared_ptr<StreamInfoObject>& resolved);
    void stopPlayer();
    void scheduleRetry();
    void playerNotify(int code);
    void sendRecord();
    std::string networkType() const;

    std::weak_ptr<RMPlayerContentViewDelegate> delegate_;
    PlayerFactory playerFactory_;
    std::shared_ptr<PlayerDelegate> playerDelegate_;
    std::shared_ptr<QVWebImageView> coverView_;
    std::shared_ptr<StreamInfoObject> stream_;
    std::shared_ptr<StreamInfoObject> resolved_;
    std::shared_ptr<QVVideoPlayer> player_;
    std::shared_ptr<BaseRequest> resolveRequest_;
    std::shared_ptr<base::Timer> retryTimer_;
    std::shared_ptr<base::Timer> recordTimer_;
    std::string roomID_;
    std::string userID_;
    std::string sessionID_;
    std::int64_t retryCount_ = 0;
    std::int64_t stalls_ = 0;
    bool playing_ = false;
    bool active_ = false;
    bool reportedStart_ = false;
    // Bumped by every start and stop: a late notify of an old player is dropped.
    std::uint64_t generation_ = 0;
};
