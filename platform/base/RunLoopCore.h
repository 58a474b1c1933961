#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/RunLoop.h"
#include "platform/base/TimeSource.h"

namespace base::detail {

// The state and passes behind a RunLoop. Timers and the virtual clock reach it
// through weak pointers, so a thread's loop may go away with its thread.
class RunLoopCore final : public TimeSource, public std::enable_shared_from_this<RunLoopCore> {
public:
    explicit RunLoopCore(int ownerThread);
    ~RunLoopCore() override;

    static int currentThreadId();
    bool isOwnerThread() const { return currentThreadId() == ownerThread_; }

    void post(std::function<void()> task);
    bool hasTasks() const;

    void addTimer(const std::shared_ptr<Timer>& timer, RunLoopMode mode);
    void removeTimer(const Timer& timer);
    void rescheduleTimer(const std::shared_ptr<Timer>& timer, TimePoint date);
    void cancelPerforms(const void* owner);

    RunLoop::ObserverId addObserver(unsigned activities, RunLoopMode mode,
                                    std::function<void(RunLoopActivity)> callback, std::int64_t order);
    void removeObserver(RunLoop::ObserverId id);

    void setWaiter(std::shared_ptr<RunLoop::Waiter> waiter);
    std::shared_ptr<RunLoop::Waiter> waiter() const;
    void wake();
    // A wake is due within `within` (a reply to a request just sent): until
    // then the loop, out of work, watches for wakes instead of sleeping, as
    // waking a sleeping thread can cost as much as a local round trip.
    // Replaces the last expectation; zero ends it. Any thread.
    void expectWakeWithin(Duration within);
    // Whether a wake is expected now.
    bool expectsWake() const;
    void stop();

    RunLoop::RunResult runMode(RunLoopMode mode, Duration timeout, bool returnAfterSourceHandled);
    bool runUntil(const std::function<bool()>& done, Duration timeout);
    std::size_t runPending();
    bool isRunning() const;
    RunLoopMode currentMode() const;
    // Until the matching popMode(), every run of the loop (and the clock's
    // timer firing) works in `mode`, whatever mode it was started in: what a
    // finger on a scroll view does to the main loop. Pushes nest.
    void pushMode(RunLoopMode mode);
    void popMode(RunLoopMode mode);

    std::optional<TimePoint> nextDeadline() override;
    void fireDue(TimePoint now) override;
    void timeChanged() override;

private:
    using TimerKey = std::pair<TimePoint, std::uint64_t>;
    struct Observer {
        RunLoop::ObserverId id;
        unsigned activities;
        unsigned modes;
        std::int64_t order;
        std::shared_ptr<std::function<void(RunLoopActivity)>> callback;
        std::shared_ptr<std::atomic<bool>> removed;
    };

    static unsigned modeBits(RunLoopMode mode);
    static TimerKey keyOf(const Timer& timer);

    std::size_t fireDueTimers(RunLoopMode mode, TimePoint now);
    std::optional<TimePoint> nextTimerDeadline(RunLoopMode mode) const;
    std::size_t runTasks(std::size_t limit);
    std::size_t runOnePass(RunLoopMode mode, std::size_t taskLimit, std::size_t* tasksRun);
    // Blocks until there is work, the next eligible timer is due, or `limit`.
    void waitForWork(RunLoopMode mode, std::optional<TimePoint> limit, bool honourStop);
    // Watches for a wake after `seen` until the expected one's time or `until`; whether one came.
    bool watchForWake(std::uint64_t seen, std::optional<TimePoint> until);
    // Counts the wake, then passes it to `waiter`.
    void nudge(RunLoop::Waiter& waiter);
    void notify(RunLoopActivity activity, RunLoopMode mode);
    void enter(RunLoopMode mode);
    void leave(RunLoopMode mode);

    const int ownerThread_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
    std::map<TimerKey, std::shared_ptr<Timer>> timers_;
    std::vector<Observer> observers_;
    std::vector<RunLoopMode> modeStack_;
    // Modes pushed over whatever runs (a finger tracking a scroll view), the latest last.
    std::vector<RunLoopMode> pushedModes_;
    RunLoopMode passMode(RunLoopMode running) const;
    std::shared_ptr<RunLoop::Waiter> waiter_;
    std::uint64_t nextSequence_ = 1;
    std::atomic<bool> stopRequested_{false};
    // Wakes asked for by other threads so far, watched without the lock.
    std::atomic<std::uint64_t> nudges_{0};
    // Until when (steady clock nanoseconds) a wake is expected.
    std::atomic<Duration::rep> expectWakeUntil_{0};
};

} // namespace base::detail
