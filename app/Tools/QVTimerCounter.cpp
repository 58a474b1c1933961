#include "app/Tools/QVTimerCounter.h"

#include <spdlog/spdlog.h>

#include "app/Tools/QVWeakProxy.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Timer.h"

QV_REGISTER_CLASS(QVTimerCounter, QV_METHOD(reloadTimer), QV_METHOD(tick))

namespace {
constexpr double kSmallestInterval = 0.001;
}

std::shared_ptr<QVTimerCounter> QVTimerCounter::make() { return std::make_shared<QVTimerCounter>(); }

QVTimerCounter::QVTimerCounter() : objects_(std::make_shared<base::MutableArray>()) {}

QVTimerCounter::~QVTimerCounter() {
    if (timer_) timer_->invalidate();
}

void QVTimerCounter::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    reloadTimer();
}

void QVTimerCounter::setTimeInterval(double seconds) {
    if (!(seconds > kSmallestInterval) || seconds == timeInterval_) return;
    timeInterval_ = seconds;
    reloadTimer();
}

void QVTimerCounter::reloadTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (!enabled_) return;
    auto self = this->self();
    if (!self) {
        spdlog::warn("QVTimerCounter: not owned by a shared pointer, so it cannot tick");
        return;
    }
    auto proxy = QVWeakProxy::proxyWithTarget(self);
    timer_ = base::Timer::scheduled(
        base::fromSeconds(timeInterval_), true, [proxy](base::Timer&) { proxy->forward("tick"); },
        base::RunLoopMode::Common);
}

void QVTimerCounter::tick() {
    if (action_) action_(*this);
}
