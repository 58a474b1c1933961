#include "platform/base/Semaphore.h"

#include "platform/base/ClockCondition.h"

namespace base {

struct Semaphore::State {
    ClockCondition condition;
    long value = 0;
    long waiters = 0;
};

Semaphore::Semaphore(long value) : state_(std::make_shared<State>()) {
    state_->value = value;
}

bool Semaphore::signal() {
    // The woken waiter may destroy the semaphore (and its state) as soon as it
    // has the lock: wake it while holding the lock, through a reference of our own.
    const auto state = state_;
    auto lock = state->condition.lock();
    ++state->value;
    const bool hadWaiters = state->waiters > 0;
    state->condition.notifyAll();
    return hadWaiters;
}

void Semaphore::wait() {
    auto lock = state_->condition.lock();
    ++state_->waiters;
    state_->condition.wait(lock, [this] { return state_->value > 0; });
    --state_->waiters;
    --state_->value;
}

bool Semaphore::wait(Duration timeout) {
    auto lock = state_->condition.lock();
    ++state_->waiters;
    const bool acquired = state_->condition.waitFor(lock, timeout, [this] { return state_->value > 0; });
    --state_->waiters;
    if (acquired) --state_->value;
    return acquired;
}

bool Semaphore::waitUntil(TimePoint deadline) {
    auto lock = state_->condition.lock();
    ++state_->waiters;
    const bool acquired = state_->condition.waitUntil(lock, deadline, [this] { return state_->value > 0; });
    --state_->waiters;
    if (acquired) --state_->value;
    return acquired;
}

} // namespace base
