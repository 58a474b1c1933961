#pragma once

// Accelerometer readings at a fixed interval on the main queue, taken from
// ui::Motion (a test's or the window's source; nothing while there is none).
// Stopping, or destroying the manager, ends the readings; no reading comes
// after that. Main thread.

#include <functional>
#include <memory>

#include "platform/ui/Motion.h"

namespace base {
class Timer;
}

namespace ui {

class MotionManager {
public:
    MotionManager() = default;
    ~MotionManager();
    MotionManager(const MotionManager&) = delete;
    MotionManager& operator=(const MotionManager&) = delete;

    // Whether a source gives readings now.
    static bool isAccelerometerAvailable() { return Motion::accelerometerAvailable(); }
    void startAccelerometerUpdates(double intervalSeconds, std::function<void(const Acceleration&)> handler);
    void stopAccelerometerUpdates();
    bool isAccelerometerActive() const { return static_cast<bool>(timer_); }

private:
    std::shared_ptr<base::Timer> timer_;
};

} // namespace ui
