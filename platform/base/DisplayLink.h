#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/base/RunLoopMode.h"
#include "platform/base/TimePoint.h"

namespace base {

class RunLoop;
class Timer;
namespace detail {
class RunLoopCore;
}

// Calls back once per screen frame (60 Hz unless asked otherwise) on a run
// loop, on a fixed grid of frame times from the clock. Pausing stops the
// callbacks without leaving the grid; the link holds its loop weakly and the
// loop holds the link until invalidate().
class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
public:
    using Callback = std::function<void(DisplayLink&)>;

    struct Key {  // made through create()
    private:
        Key() = default;
        friend class DisplayLink;
    };
    DisplayLink(Key, Callback callback);
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    static std::shared_ptr<DisplayLink> create(Callback callback);
    // Calls target->action while the target lives and invalidates itself once
    // it is gone.
    template <class T>
    static std::shared_ptr<DisplayLink> create(const std::shared_ptr<T>& target, void (T::*action)(DisplayLink&)) {
        std::weak_ptr<T> weakTarget = target;
        return create([weakTarget, action](DisplayLink& link) {
            if (auto strong = weakTarget.lock())
                ((*strong).*action)(link);
            else
                link.invalidate();
        });
    }

    // Keeps `link` calling target->action on the main loop in every mode
    // while `running` (unpaused), and invalidated and gone otherwise: how a
    // view ticks only while it is on screen.
    template <class T>
    static void runOnMainWhile(bool running, std::shared_ptr<DisplayLink>& link, const std::shared_ptr<T>& target,
                               void (T::*action)(DisplayLink&)) {
        if (!running) {
            if (link) link->invalidate();
            link.reset();
            return;
        }
        if (!link) {
            link = create(target, action);
            link->addToMainInEveryMode();
        }
        link->setPaused(false);
    }
    void addToMainInEveryMode();

    // Starts ticking on `loop` in `mode`; adding it again in another mode
    // adds that mode. A link belongs to one loop.
    void add(RunLoop& loop, RunLoopMode mode = RunLoopMode::Default);
    void invalidate();
    bool isValid() const;

    void setPaused(bool paused);
    bool isPaused() const;

    // 0 means the screen's 60.
    void setPreferredFramesPerSecond(int framesPerSecond);
    int preferredFramesPerSecond() const;

    // Inside the callback: the frame's time on the grid, the frame length and
    // the time of the next frame.
    TimePoint timestamp() const;
    Duration duration() const;
    TimePoint targetTimestamp() const;

private:
    int framesPerSecondLocked() const;
    void startTimerLocked();
    void stopTimerLocked();
    void tick();

    mutable std::mutex mutex_;
    std::shared_ptr<Callback> callback_;
    std::weak_ptr<detail::RunLoopCore> loop_;
    unsigned modes_ = 0;  // bit 0 default, bit 1 tracking
    std::shared_ptr<Timer> timer_;
    TimePoint anchor_{};
    TimePoint timestamp_{};
    int preferredFramesPerSecond_ = 0;
    bool paused_ = false;
    bool valid_ = true;
};

} // namespace base
