#include "platform/base/DispatchGroup.h"

#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/base/ClockCondition.h"
#include "platform/base/DispatchQueue.h"

namespace base {

struct DispatchGroup::State {
    ClockCondition condition;
    long count = 0;
    std::vector<std::pair<std::shared_ptr<DispatchQueue>, std::function<void()>>> notifications;
};

DispatchGroup::DispatchGroup() : state_(std::make_shared<State>()) {}

void DispatchGroup::enter() {
    auto lock = state_->condition.lock();
    ++state_->count;
}

void DispatchGroup::leave() {
    decltype(State::notifications) due;
    {
        // A waiter may destroy the group as soon as it has the lock: wake it
        // while holding the lock, through a reference of our own.
        const auto state = state_;
        auto lock = state->condition.lock();
        if (state->count == 0) {
            spdlog::error("DispatchGroup::leave without a matching enter");
            return;
        }
        if (--state->count > 0) return;
        due.swap(state->notifications);
        state->condition.notifyAll();
    }
    for (auto& [queue, work] : due) queue->async(std::move(work));
}

void DispatchGroup::notify(DispatchQueue& queue, std::function<void()> work) {
    auto target = queue.shared_from_this();
    {
        auto lock = state_->condition.lock();
        if (state_->count > 0) {
            state_->notifications.emplace_back(std::move(target), std::move(work));
            return;
        }
    }
    target->async(std::move(work));
}

void DispatchGroup::wait() {
    auto lock = state_->condition.lock();
    state_->condition.wait(lock, [this] { return state_->count == 0; });
}

bool DispatchGroup::wait(Duration timeout) {
    auto lock = state_->condition.lock();
    return state_->condition.waitFor(lock, timeout, [this] { return state_->count == 0; });
}

bool DispatchGroup::waitUntil(TimePoint deadline) {
    auto lock = state_->condition.lock();
    return state_->condition.waitUntil(lock, deadline, [this] { return state_->count == 0; });
}

} // namespace base
