#include "platform/base/ClockCondition.h"

#include <atomic>

#include "platform/base/Clock.h"
#include "platform/base/TimeSource.h"

namespace base {

struct ClockCondition::State {
    std::mutex mutex;
    std::condition_variable condition;
};

namespace {

// Registered for the length of one timed wait, so that a virtual clock wakes
// the waiter when it passes the deadline (and any clock change rewakes it).
class DeadlineWaker final : public TimeSource {
public:
    DeadlineWaker(std::shared_ptr<ClockCondition::State> state, TimePoint deadline)
        : state_(std::move(state)), deadline_(deadline) {}

    std::optional<TimePoint> nextDeadline() override {
        if (fired_.load()) return std::nullopt;
        return deadline_;
    }
    void fireDue(TimePoint) override {
        fired_.store(true);
        wake();
    }
    void timeChanged() override { wake(); }

private:
    void wake() {
        // Taking the mutex orders the wake after the waiter's last check.
        { std::lock_guard lock(state_->mutex); }
        state_->condition.notify_all();
    }

    std::shared_ptr<ClockCondition::State> state_;
    TimePoint deadline_;
    std::atomic<bool> fired_{false};
};

} // namespace

ClockCondition::ClockCondition() : state_(std::make_shared<State>()) {}
ClockCondition::~ClockCondition() = default;

std::unique_lock<std::mutex> ClockCondition::lock() {
    return std::unique_lock(state_->mutex);
}

void ClockCondition::notifyAll() {
    state_->condition.notify_all();
}

void ClockCondition::wait(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready) {
    state_->condition.wait(lock, ready);
}

bool ClockCondition::waitUntil(std::unique_lock<std::mutex>& lock, TimePoint deadline,
                               const std::function<bool()>& ready) {
    if (ready()) return true;
    if (deadline == TimePoint::max()) {
        wait(lock, ready);
        return true;
    }
    auto waker = std::make_shared<DeadlineWaker>(state_, deadline);
    TimeSource::add(waker);
    bool result = false;
    while (true) {
        if (ready()) {
            result = true;
            break;
        }
        const Clock& clock = Clock::current();
        if (clock.monotonicNow() >= deadline) break;
        if (const auto wakeAt = clock.wakeTimeFor(deadline))
            state_->condition.wait_until(lock, *wakeAt);
        else
            state_->condition.wait(lock);
    }
    TimeSource::remove(waker.get());
    return result;
}

bool ClockCondition::waitFor(std::unique_lock<std::mutex>& lock, Duration timeout, const std::function<bool()>& ready) {
    const TimePoint now = Clock::current().monotonicNow();
    if (timeout >= TimePoint::max() - now) {
        wait(lock, ready);
        return true;
    }
    return waitUntil(lock, now + timeout, ready);
}

} // namespace base
