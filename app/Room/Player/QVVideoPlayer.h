#pragma once
// The video player as the rooms and the guide see it: a protocol with a
// delegate told of its state changes by number.

#include <memory>

namespace ui {
class View;
}

class QVVideoPlayer;

// Notify codes, as the delegate receives them.
enum QVVideoPlayerNotify : int {
    QVVideoPlayerNotifyPrepared = 1,
    QVVideoPlayerNotifyCompleted = 2,
    QVVideoPlayerNotifyStalled = 3,
    QVVideoPlayerNotifyPlayable = 4,
    QVVideoPlayerNotifyError = 5,
    QVVideoPlayerNotifyPaused = 6,
};

class QVVideoPlayerDelegate {
public:
    virtual ~QVVideoPlayerDelegate() = default;
    // On the main thread, once per change.
    virtual void playerNotify(QVVideoPlayer& player, int notifyCode) = 0;
};

class QVVideoPlayer {
public:
    virtual ~QVVideoPlayer() = default;

    virtual void prepare() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual bool muted() const = 0;
    virtual void setMuted(bool muted) = 0;
    // The view showing the video.
    virtual std::shared_ptr<ui::View> view() const = 0;
    virtual bool isPlaying() const = 0;

    // For the play records: milliseconds from prepare to the first frame
    // (0 before it), and stalls since the last call.
    virtual long loadingTimeMs() const = 0;
    virtual int takeBufferingCount() = 0;

    std::weak_ptr<QVVideoPlayerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<QVVideoPlayerDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    std::weak_ptr<QVVideoPlayerDelegate> delegate_;
};
