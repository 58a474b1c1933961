#include "platform/ui/MotionManager.h"

#include "platform/base/Timer.h"

namespace ui {

MotionManager::~MotionManager() { stopAccelerometerUpdates(); }

void MotionManager::startAccelerometerUpdates(double intervalSeconds, std::function<void(const Acceleration&)> handler) {
    stopAccelerometerUpdates();
    timer_ = base::Timer::scheduled(base::fromSeconds(intervalSeconds), true, [handler = std::move(handler)](base::Timer&) {
        // A source may come and go; a tick without one reads nothing.
        if (auto reading = Motion::current()) handler(*reading);
    });
}

void MotionManager::stopAccelerometerUpdates() {
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
}

} // namespace ui
