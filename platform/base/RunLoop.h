#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

#include "platform/base/RunLoopMode.h"
#include "platform/base/TimePoint.h"

namespace base {

class Timer;
namespace detail {
class RunLoopCore;
}

// An event loop owned by one thread: posted tasks in FIFO order, timers on the
// clock, observers of the loop's activities. The main thread's loop drives the
// user interface; any other thread gets its own loop from current(). Runs may
// nest (a task may run the loop again, in another mode).
class RunLoop {
public:
    // What the loop blocks on between passes. The default one waits on a
    // condition variable; a window can plug in its own event wait. wake() may
    // come from any thread, and a wake that arrives before wait() must make
    // that wait return at once.
    struct Waiter {
        virtual ~Waiter();
        // Blocks until woken, until the window has events, or for at most
        // `timeout` (for ever when empty).
        virtual void wait(std::optional<std::chrono::nanoseconds> timeout) = 0;
        virtual void wake() = 0;
    };

    enum class RunResult { Stopped, TimedOut, HandledSource };
    using ObserverId = std::uint64_t;

    struct Key {  // only the class itself makes run loops
    private:
        Key() = default;
        friend class RunLoop;
    };
    explicit RunLoop(Key, int ownerThread);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    static RunLoop& main();
    // The calling thread's loop, made on first use (the main loop on the main thread).
    static RunLoop& current();
    // The calling thread's loop if it has one.
    static RunLoop* currentIfExists();
    static bool isMainThread();

    // Whether the calling thread owns this loop.
    bool isCurrent() const;

    // Queues a task; thread-safe. Tasks run in the order they were posted.
    void post(std::function<void()> task);
    // Runs in the default mode until stop(). A stop() that comes while the
    // loop is not running ends the next run at once.
    void run();
    // Ends the innermost run() / runMode(); callable from any thread.
    void stop();
    // Runs in `mode` until stop(), until `timeout` of real time has passed
    // (zero means one pass without waiting), or after one posted task when
    // `returnAfterSourceHandled`.
    RunResult runMode(RunLoopMode mode, Duration timeout, bool returnAfterSourceHandled = false);
    // For tests and nested waits: runs in the default mode until `done()`
    // holds or `timeout` of real time passes; returns done(). Ignores stop().
    bool runUntil(const std::function<bool()>& done, Duration timeout);
    // One pass without waiting, in the current mode: fires due timers and runs
    // the tasks that were queued when it began. Returns how many ran.
    std::size_t runPending();

    bool isRunning() const;
    // The mode of the innermost run; the default mode when not running.
    RunLoopMode currentMode() const;

    // nullptr puts the built-in waiter back.
    void setWaiter(std::shared_ptr<Waiter> waiter);
    // Interrupts a wait in progress (or the next one).
    void wake();

    // The loop keeps the timer until it is invalidated (or, for one-shot
    // timers, has fired). Adding it in another mode adds that mode too.
    void addTimer(const std::shared_ptr<Timer>& timer, RunLoopMode mode = RunLoopMode::Default);

    // Observers run on the loop's thread at the given activities, lowest
    // `order` first.
    ObserverId addObserver(std::initializer_list<RunLoopActivity> activities, RunLoopMode mode,
                           std::function<void(RunLoopActivity)> callback, std::int64_t order = 0);
    void removeObserver(ObserverId id);

    // Runs `task` on this loop after `delay` (zero: on a later pass), unless
    // cancelPerforms(owner) comes first. For deferred calls an object cancels
    // in its teardown.
    void performAfter(const void* owner, Duration delay, std::function<void()> task,
                      RunLoopMode mode = RunLoopMode::Default);
    void cancelPerforms(const void* owner);

    detail::RunLoopCore& core() { return *core_; }

private:
    std::shared_ptr<detail::RunLoopCore> core_;
};

} // namespace base
