#include "platform/ui/Motion.h"

#include <mutex>

namespace ui {

namespace {

struct MotionState {
    std::mutex mutex;
    Motion::Source source;
    Acceleration keyboard{0, 0, -1};
};

MotionState& motionState() {
    static MotionState state;
    return state;
}

} // namespace

bool Motion::accelerometerAvailable() {
    std::lock_guard lock(motionState().mutex);
    return static_cast<bool>(motionState().source);
}

std::optional<Acceleration> Motion::current() {
    Source source;
    {
        std::lock_guard lock(motionState().mutex);
        source = motionState().source;
    }
    if (!source) return std::nullopt;
    return source();
}

void Motion::setSource(Source source) {
    std::lock_guard lock(motionState().mutex);
    motionState().source = std::move(source);
}

void Motion::useKeyboard() {
    setSource([] {
        std::lock_guard lock(motionState().mutex);
        return motionState().keyboard;
    });
}

void Motion::setKeyboardTilt(double x, double y) {
    std::lock_guard lock(motionState().mutex);
    motionState().keyboard = {x, y, -1};
}

} // namespace ui
