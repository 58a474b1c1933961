#pragma once

#include <memory>
#include <string>

#include "app/Room/Player/QVVideoPlayer.h"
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

    const std::string& playerUrl() const { return url_; }
    // The player underneath (tests, measurements).
    media::Player& mediaPlayer() const { return *player_; }
    std::shared_ptr<ui::FrameView> frameView() const { return view_; }

    QVFlvPlayer(const std::string& url, media::PlayerSettings settings);  // use playerWithPlayerUrl

private:
    void wire();

    std::string url_;
    std::shared_ptr<media::Player> player_;
    std::shared_ptr<ui::FrameView> view_;
};
