#pragma once

#include <memory>
#include <string>

#include "app/Room/Player/QVVideoPlayer.h"
#include "platform/base/ObserverToken.h"
#include "platform/media/PlayerSettings.h"

namespace media {
class Player;
}
namespace ui {
class FrameView;
}

// The player of live HTTP-FLV streams (and local files): media::Player
// underneath, its frames shown in a frame view that fills the screen's
// video area with aspect fill.
class QVFlvPlayer : public QVVideoPlayer, public std::enable_shared_from_this<QVFlvPlayer> {
public:
    static std::shared_ptr<QVFlvPlayer> playerWithPlayerUrl(const std::string& url);
    static std::shared_ptr<QVFlvPlayer> playerWithPlayerUrl(const std::string& url, media::PlayerSettings settings);
    ~QVFlvPlayer() override;

    void prepare() override;
    void play() override;
    void pause() override;
    void stop() override;
    bool muted() const override;
    void setMuted(bool muted) override;
    std::shared_ptr<ui::View> view() const override;
    bool isPlaying() const override;
    long loadingTimeMs() const override;
    int takeBufferingCount() override;

    // When on, the app's resigning active pauses a playing player and its
    // becoming active again resumes what that pause stopped (the guide video).
    void setFollowsApplicationState(bool follows);
    bool followsApplicationState() const { return followsApplicationState_; }

    const std::string& playerUrl() const { return url_; }
    // The player underneath (tests, measurements).
    media::Player& mediaPlayer() const { return *player_; }
    std::shared_ptr<ui::FrameView> frameView() const { return view_; }

    QVFlvPlayer(const std::string& url, media::PlayerSettings settings);  // use playerWithPlayerUrl

private:
    void wire();

    std::string url_;
    bool followsApplicationState_ = false;
    bool pausedByApplication_ = false;
    base::ObserverToken resignObserver_;
    base::ObserverToken activeObserver_;
    std::shared_ptr<media::Player> player_;
    std::shared_ptr<ui::FrameView> view_;
};
