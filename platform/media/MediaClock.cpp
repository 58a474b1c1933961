#include "platform/media/MediaClock.h"

#include <algorithm>

namespace media {

void MediaClock::set(double mediaSeconds, base::TimePoint at, bool running, std::optional<double> limit) {
    std::lock_guard lock(mutex_);
    valid_ = true;
    running_ = running;
    anchor_ = mediaSeconds;
    anchorAt_ = at;
    limit_ = limit;
}

void MediaClock::freeze(base::TimePoint at) {
    std::lock_guard lock(mutex_);
    if (!valid_) return;
    anchor_ = *nowLocked(at);
    anchorAt_ = at;
    running_ = false;
    limit_.reset();
}

void MediaClock::release(base::TimePoint at) {
    std::lock_guard lock(mutex_);
    if (!valid_ || (running_ && !limit_)) return;
    anchor_ = *nowLocked(at);
    anchorAt_ = at;
    running_ = true;
    limit_.reset();
}

void MediaClock::invalidate() {
    std::lock_guard lock(mutex_);
    valid_ = false;
    running_ = false;
}

std::optional<double> MediaClock::now(base::TimePoint at) const {
    std::lock_guard lock(mutex_);
    return nowLocked(at);
}

std::optional<double> MediaClock::nowLocked(base::TimePoint at) const {
    if (!valid_) return std::nullopt;
    if (!running_) return anchor_;
    double value = anchor_ + std::max(0.0, base::toSeconds(at - anchorAt_));
    if (limit_) value = std::min(value, *limit_);
    return value;
}

bool MediaClock::isRunning() const {
    std::lock_guard lock(mutex_);
    return valid_ && running_;
}

} // namespace media
