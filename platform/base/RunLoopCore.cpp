#include "platform/base/RunLoopCore.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>

#include <spdlog/spdlog.h>

#include "platform/base/Clock.h"
#include "platform/base/Timer.h"

namespace base::detail {
namespace {

// runUntil() rereads its condition at least this often, for conditions that
// other threads change without posting to the loop.
constexpr Duration kRunUntilPollInterval = std::chrono::milliseconds(5);

TimePoint steadyNow() {
    return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

TimePoint steadyAfter(Duration timeout) {
    const TimePoint now = steadyNow();
    if (timeout >= TimePoint::max() - now) return TimePoint::max();
    return now + std::max(timeout, Duration::zero());
}

unsigned activityMask(RunLoopActivity activity) {
    return static_cast<unsigned>(activity);
}

// Sleeps on a condition variable; a wake() before wait() is remembered.
class ConditionWaiter final : public RunLoop::Waiter {
public:
    void wait(std::optional<std::chrono::nanoseconds> timeout) override {
        std::unique_lock lock(mutex_);
        if (timeout)
            condition_.wait_for(lock, *timeout, [this] { return woken_; });
        else
            condition_.wait(lock, [this] { return woken_; });
        woken_ = false;
    }
    void wake() override {
        {
            std::lock_guard lock(mutex_);
            woken_ = true;
        }
        condition_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    bool woken_ = false;
};

} // namespace

RunLoopCore::RunLoopCore(int ownerThread)
    : ownerThread_(ownerThread), waiter_(std::make_shared<ConditionWaiter>()) {}

RunLoopCore::~RunLoopCore() {
    // Timers still scheduled here can no longer fire; mark them so.
    for (auto& [key, timer] : timers_) timer->valid_.store(false);
}

int RunLoopCore::currentThreadId() {
    thread_local const int id = static_cast<int>(::gettid());
    return id;
}

unsigned RunLoopCore::modeBits(RunLoopMode mode) {
    switch (mode) {
    case RunLoopMode::Default: return 1u;
    case RunLoopMode::Tracking: return 2u;
    case RunLoopMode::Common: return 3u;
    }
    return 1u;
}

RunLoopCore::TimerKey RunLoopCore::keyOf(const Timer& timer) {
    std::lock_guard lock(timer.mutex_);
    return {timer.fireDateLocked(), timer.sequence_};
}

// Tasks

void RunLoopCore::post(std::function<void()> task) {
    if (!task) return;
    std::shared_ptr<RunLoop::Waiter> currentWaiter;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        currentWaiter = waiter_;
    }
    if (!isOwnerThread()) nudge(*currentWaiter);
}

bool RunLoopCore::hasTasks() const {
    std::lock_guard lock(mutex_);
    return !tasks_.empty();
}

std::size_t RunLoopCore::runTasks(std::size_t limit) {
    std::size_t queued = 0;
    {
        std::lock_guard lock(mutex_);
        queued = std::min(limit, tasks_.size());
    }
    std::size_t ran = 0;
    for (; ran < queued; ++ran) {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            // A nested run may already have taken the rest.
            if (tasks_.empty()) break;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
    return ran;
}

// Timers

void RunLoopCore::addTimer(const std::shared_ptr<Timer>& timer, RunLoopMode mode) {
    if (!timer || !timer->isValid()) return;
    std::lock_guard lock(mutex_);
    std::unique_lock timerLock(timer->mutex_);
    auto current = timer->loop_.lock();
    if (current && current.get() != this) {
        spdlog::error("RunLoop::addTimer: the timer already belongs to another run loop");
        return;
    }
    if (current) {
        timer->modes_ |= modeBits(mode);
        return;
    }
    timer->loop_ = weak_from_this();
    timer->modes_ = modeBits(mode);
    timer->sequence_ = nextSequence_++;
    const TimerKey key{timer->fireDateLocked(), timer->sequence_};
    timerLock.unlock();
    timers_.emplace(key, timer);
    // Other threads' loops must recompute how long to sleep.
    if (!isOwnerThread()) nudge(*waiter_);
}

void RunLoopCore::removeTimer(const Timer& timer) {
    std::lock_guard lock(mutex_);
    const auto it = timers_.find(keyOf(timer));
    if (it != timers_.end() && it->second.get() == &timer) timers_.erase(it);
}

void RunLoopCore::rescheduleTimer(const std::shared_ptr<Timer>& timer, TimePoint date) {
    std::shared_ptr<RunLoop::Waiter> currentWaiter;
    {
        std::lock_guard lock(mutex_);
        const auto it = timers_.find(keyOf(*timer));
        const bool scheduled = it != timers_.end() && it->second == timer;
        if (scheduled) timers_.erase(it);
        {
            std::lock_guard timerLock(timer->mutex_);
            timer->anchor_ = date;
            timer->count_ = 0;
        }
        if (scheduled && timer->isValid()) timers_.emplace(keyOf(*timer), timer);
        currentWaiter = waiter_;
    }
    if (!isOwnerThread()) nudge(*currentWaiter);
}

void RunLoopCore::cancelPerforms(const void* owner) {
    std::vector<std::shared_ptr<Timer>> cancelled;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, timer] : timers_)
            if (timer->owner_ == owner) cancelled.push_back(timer);
    }
    for (const auto& timer : cancelled) timer->invalidate();
}

std::size_t RunLoopCore::fireDueTimers(RunLoopMode mode, TimePoint now) {
    const unsigned bits = modeBits(mode);
    std::size_t fired = 0;
    while (true) {
        std::shared_ptr<Timer> timer;
        std::shared_ptr<Timer::Callback> callback;
        {
            std::lock_guard lock(mutex_);
            auto it = timers_.begin();
            for (; it != timers_.end() && it->first.first <= now; ++it) {
                std::lock_guard timerLock(it->second->mutex_);
                if (it->second->modes_ & bits) break;
            }
            if (it == timers_.end() || it->first.first > now) break;
            timer = it->second;
            timers_.erase(it);
            std::lock_guard timerLock(timer->mutex_);
            callback = timer->callback_;
            if (timer->repeats_) {
                // Reinserted before the callback, which may invalidate it.
                timer->advancePast(now);
                timers_.emplace(TimerKey{timer->fireDateLocked(), timer->sequence_}, timer);
            } else {
                timer->loop_.reset();
            }
        }
        if (callback && timer->isValid()) (*callback)(*timer);
        if (!timer->repeats()) timer->invalidate();
        ++fired;
    }
    return fired;
}

std::optional<TimePoint> RunLoopCore::nextTimerDeadline(RunLoopMode mode) const {
    const unsigned bits = modeBits(mode);
    std::lock_guard lock(mutex_);
    for (const auto& [key, timer] : timers_) {
        std::lock_guard timerLock(timer->mutex_);
        if (timer->modes_ & bits) return key.first;
    }
    return std::nullopt;
}

// Observers

RunLoop::ObserverId RunLoopCore::addObserver(unsigned activities, RunLoopMode mode,
                                             std::function<void(RunLoopActivity)> callback, std::int64_t order) {
    std::lock_guard lock(mutex_);
    const RunLoop::ObserverId id = nextSequence_++;
    Observer observer{id,
                      activities,
                      modeBits(mode),
                      order,
                      std::make_shared<std::function<void(RunLoopActivity)>>(std::move(callback)),
                      std::make_shared<std::atomic<bool>>(false)};
    const auto at = std::upper_bound(observers_.begin(), observers_.end(), order,
                                     [](std::int64_t o, const Observer& other) { return o < other.order; });
    observers_.insert(at, std::move(observer));
    return id;
}

void RunLoopCore::removeObserver(RunLoop::ObserverId id) {
    std::lock_guard lock(mutex_);
    for (auto it = observers_.begin(); it != observers_.end(); ++it) {
        if (it->id == id) {
            it->removed->store(true);
            observers_.erase(it);
            return;
        }
    }
}

void RunLoopCore::notify(RunLoopActivity activity, RunLoopMode mode) {
    const unsigned bits = modeBits(mode);
    std::vector<std::pair<std::shared_ptr<std::function<void(RunLoopActivity)>>, std::shared_ptr<std::atomic<bool>>>>
        due;
    {
        std::lock_guard lock(mutex_);
        if (observers_.empty()) return;
        for (const auto& observer : observers_)
            if ((observer.activities & activityMask(activity)) && (observer.modes & bits))
                due.emplace_back(observer.callback, observer.removed);
    }
    for (const auto& [callback, removed] : due)
        if (!removed->load()) (*callback)(activity);
}

// Waiting

std::shared_ptr<RunLoop::Waiter> RunLoopCore::waiter() const {
    std::lock_guard lock(mutex_);
    return waiter_;
}

void RunLoopCore::setWaiter(std::shared_ptr<RunLoop::Waiter> waiter) {
    if (!waiter) waiter = std::make_shared<ConditionWaiter>();
    std::shared_ptr<RunLoop::Waiter> previous;
    {
        std::lock_guard lock(mutex_);
        previous = std::exchange(waiter_, std::move(waiter));
    }
    nudge(*previous);
}

void RunLoopCore::wake() {
    nudge(*waiter());
}

void RunLoopCore::nudge(RunLoop::Waiter& waiter) {
    nudges_.fetch_add(1, std::memory_order_release);
    waiter.wake();
}

void RunLoopCore::expectWakeWithin(Duration within) {
    expectWakeUntil_.store(within > Duration::zero() ? steadyAfter(within).time_since_epoch().count() : 0,
                           std::memory_order_relaxed);
}

bool RunLoopCore::expectsWake() const {
    return expectWakeUntil_.load(std::memory_order_relaxed) > steadyNow().time_since_epoch().count();
}

bool RunLoopCore::watchForWake(std::uint64_t seen, std::optional<TimePoint> until) {
    const Duration::rep expected = expectWakeUntil_.load(std::memory_order_relaxed);
    if (expected == 0) return false;
    TimePoint end{Duration(expected)};
    if (until) end = std::min(end, *until);
    // Yielding rather than spinning: a busy machine's other threads (the one
    // that brings the wake among them) get the processor, an idle one's
    // leave this thread running, never halted.
    while (nudges_.load(std::memory_order_acquire) == seen) {
        if (steadyNow() >= end) return false;
        ::sched_yield();
    }
    return true;
}

void RunLoopCore::stop() {
    stopRequested_.store(true);
    wake();
}

void RunLoopCore::waitForWork(RunLoopMode mode, std::optional<TimePoint> limit, bool honourStop) {
    const auto mustReturn = [&] { return hasTasks() || (honourStop && stopRequested_.load()); };
    if (mustReturn()) return;
    std::optional<TimePoint> wakeAt = limit;
    if (const auto deadline = nextTimerDeadline(mode)) {
        const Clock& clock = Clock::current();
        if (*deadline <= clock.monotonicNow()) return;
        if (const auto timerWake = clock.wakeTimeFor(*deadline))
            wakeAt = wakeAt ? std::min(*wakeAt, *timerWake) : *timerWake;
    }
    std::optional<Duration> timeout;
    if (wakeAt && *wakeAt != TimePoint::max()) {
        timeout = *wakeAt - steadyNow();
        if (*timeout <= Duration::zero()) return;
    }
    notify(RunLoopActivity::BeforeWaiting, mode);
    const std::uint64_t seen = nudges_.load(std::memory_order_acquire);
    if (!mustReturn() && !watchForWake(seen, wakeAt)) waiter()->wait(timeout);
    notify(RunLoopActivity::AfterWaiting, mode);
}

// Passes

void RunLoopCore::enter(RunLoopMode mode) {
    {
        std::lock_guard lock(mutex_);
        modeStack_.push_back(mode);
    }
    notify(RunLoopActivity::Entry, mode);
}

void RunLoopCore::leave(RunLoopMode mode) {
    notify(RunLoopActivity::Exit, mode);
    std::lock_guard lock(mutex_);
    modeStack_.pop_back();
}

std::size_t RunLoopCore::runOnePass(RunLoopMode mode, std::size_t taskLimit, std::size_t* tasksRun) {
    notify(RunLoopActivity::BeforeTimers, mode);
    const std::size_t fired = fireDueTimers(mode, Clock::current().monotonicNow());
    notify(RunLoopActivity::BeforeSources, mode);
    const std::size_t ran = runTasks(taskLimit);
    if (tasksRun) *tasksRun = ran;
    return fired + ran;
}

RunLoop::RunResult RunLoopCore::runMode(RunLoopMode mode, Duration timeout, bool returnAfterSourceHandled) {
    if (!isOwnerThread()) {
        spdlog::error("RunLoop::runMode: a run loop only runs on its own thread");
        return RunLoop::RunResult::TimedOut;
    }
    if (mode == RunLoopMode::Common) mode = RunLoopMode::Default;
    const TimePoint limit = steadyAfter(timeout);
    auto keepAlive = shared_from_this();
    enter(mode);
    RunLoop::RunResult result = RunLoop::RunResult::TimedOut;
    while (true) {
        std::size_t tasksRun = 0;
        runOnePass(passMode(mode), returnAfterSourceHandled ? 1 : SIZE_MAX, &tasksRun);
        if (returnAfterSourceHandled && tasksRun > 0) {
            result = RunLoop::RunResult::HandledSource;
            break;
        }
        if (stopRequested_.exchange(false)) {
            result = RunLoop::RunResult::Stopped;
            break;
        }
        if (steadyNow() >= limit) break;
        waitForWork(passMode(mode), limit, true);
    }
    leave(mode);
    return result;
}

bool RunLoopCore::runUntil(const std::function<bool()>& done, Duration timeout) {
    if (!isOwnerThread()) {
        spdlog::error("RunLoop::runUntil: a run loop only runs on its own thread");
        return done();
    }
    const TimePoint limit = steadyAfter(timeout);
    auto keepAlive = shared_from_this();
    enter(RunLoopMode::Default);
    while (!done() && steadyNow() < limit) {
        runOnePass(passMode(RunLoopMode::Default), SIZE_MAX, nullptr);
        if (done()) break;
        waitForWork(passMode(RunLoopMode::Default), std::min(limit, steadyAfter(kRunUntilPollInterval)), false);
    }
    leave(RunLoopMode::Default);
    return done();
}

std::size_t RunLoopCore::runPending() {
    if (!isOwnerThread()) {
        spdlog::error("RunLoop::runPending: a run loop only runs on its own thread");
        return 0;
    }
    const RunLoopMode mode = currentMode();
    auto keepAlive = shared_from_this();
    enter(mode);
    const std::size_t handled = runOnePass(mode, SIZE_MAX, nullptr);
    leave(mode);
    return handled;
}

bool RunLoopCore::isRunning() const {
    std::lock_guard lock(mutex_);
    return !modeStack_.empty();
}

RunLoopMode RunLoopCore::currentMode() const {
    std::lock_guard lock(mutex_);
    if (!pushedModes_.empty()) return pushedModes_.back();
    return modeStack_.empty() ? RunLoopMode::Default : modeStack_.back();
}

RunLoopMode RunLoopCore::passMode(RunLoopMode running) const {
    std::lock_guard lock(mutex_);
    return pushedModes_.empty() ? running : pushedModes_.back();
}

void RunLoopCore::pushMode(RunLoopMode mode) {
    if (mode == RunLoopMode::Common) mode = RunLoopMode::Default;
    std::lock_guard lock(mutex_);
    pushedModes_.push_back(mode);
}

void RunLoopCore::popMode(RunLoopMode mode) {
    if (mode == RunLoopMode::Common) mode = RunLoopMode::Default;
    std::lock_guard lock(mutex_);
    auto found = std::find(pushedModes_.rbegin(), pushedModes_.rend(), mode);
    if (found != pushedModes_.rend()) pushedModes_.erase(std::next(found).base());
}

// Virtual time

std::optional<TimePoint> RunLoopCore::nextDeadline() {
    if (!isOwnerThread()) return std::nullopt;
    return nextTimerDeadline(currentMode());
}

void RunLoopCore::fireDue(TimePoint now) {
    if (isOwnerThread()) fireDueTimers(currentMode(), now);
}

void RunLoopCore::timeChanged() {
    if (!isOwnerThread()) wake();
}

} // namespace base::detail
