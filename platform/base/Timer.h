#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/base/RunLoopMode.h"
#include "platform/base/TimePoint.h"

namespace base {

class Object;
namespace detail {
class RunLoopCore;
}

// A one-shot or repeating timer on a run loop, timed by the process clock.
// A repeating timer keeps to its grid (start + n × interval): a late firing
// does not push the later ones back, and firings missed while the loop was
// busy are dropped rather than run in a burst. The loop holds the timer until
// it is invalidated; callers hold their targets weakly (see the overload of
// scheduled() that takes a target).
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;

    struct Key {  // made through create() / scheduled()
    private:
        Key() = default;
        friend class Timer;
    };
    Timer(Key, Duration interval, bool repeats, Callback callback);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // The first firing is `interval` from now. Repeating intervals below
    // 0.1 ms are raised to it.
    static std::shared_ptr<Timer> create(Duration interval, bool repeats, Callback callback);
    // Created and added to the calling thread's run loop.
    static std::shared_ptr<Timer> scheduled(Duration interval, bool repeats, Callback callback,
                                            RunLoopMode mode = RunLoopMode::Default);
    // Calls target->action while the target lives; invalidates itself once the
    // target is gone, so the timer never keeps its target alive.
    template <class T>
    static std::shared_ptr<Timer> scheduled(Duration interval, bool repeats, const std::shared_ptr<T>& target,
                                            void (T::*action)(Timer&), RunLoopMode mode = RunLoopMode::Default) {
        std::weak_ptr<T> weakTarget = target;
        return scheduled(
            interval, repeats,
            [weakTarget, action](Timer& timer) {
                if (auto strong = weakTarget.lock())
                    ((*strong).*action)(timer);
                else
                    timer.invalidate();
            },
            mode);
    }

    // Removes the timer from its loop and drops the callback; safe from any
    // thread and from inside the callback.
    void invalidate();
    bool isValid() const { return valid_.load(); }
    // Runs the callback now without changing the schedule; a one-shot timer
    // is invalidated afterwards.
    void fire();

    TimePoint fireDate() const;
    // Moves the next firing (later ones follow from it).
    void setFireDate(TimePoint date);
    Duration interval() const { return interval_; }
    bool repeats() const { return repeats_; }

    const std::shared_ptr<Object>& userInfo() const { return userInfo_; }
    void setUserInfo(std::shared_ptr<Object> userInfo) { userInfo_ = std::move(userInfo); }

private:
    friend class detail::RunLoopCore;
    friend class RunLoop;
    friend class DisplayLink;

    // A timer on the grid anchor + k × num/den ns (k ≥ 1), first firing at the
    // first grid point after now; lets a 60 Hz display link tick without drift.
    static std::shared_ptr<Timer> createOnGrid(TimePoint anchor, std::int64_t periodNumerator,
                                               std::int64_t periodDenominator, Callback callback);

    TimePoint fireDateLocked() const;
    // After a firing at `now`: the next grid point after now.
    void advancePast(TimePoint now);
    std::shared_ptr<Callback> callback() const;

    const Duration interval_;
    const bool repeats_;
    std::atomic<bool> valid_{true};
    std::shared_ptr<Object> userInfo_;

    mutable std::mutex mutex_;  // everything below; taken after the loop's lock, never before
    std::shared_ptr<Callback> callback_;
    std::weak_ptr<detail::RunLoopCore> loop_;
    std::int64_t periodNumerator_ = 0;  // ns per `periodDenominator_` firings
    std::int64_t periodDenominator_ = 1;
    TimePoint anchor_{};
    std::int64_t count_ = 1;  // grid index of the next firing
    unsigned modes_ = 0;      // bit per mode the timer was added in
    std::uint64_t sequence_ = 0;
    const void* owner_ = nullptr;  // for cancelPerforms
};

} // namespace base
