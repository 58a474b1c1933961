#include "platform/base/VirtualClock.h"

#include <algorithm>
#include <memory>

#include <spdlog/spdlog.h>

#include "platform/base/RunLoop.h"
#include "platform/base/TimeSource.h"

namespace base {
namespace {

// A guard against a source that keeps reporting work it never takes; an hour
// of display-link frames is far below it.
constexpr std::size_t kMaxStepsPerAdvance = 50'000'000;
// Tasks that keep posting tasks must not hold advance() for ever.
constexpr int kMaxDrainPasses = 1000;

} // namespace

VirtualClock::VirtualClock()
    : now_(std::chrono::steady_clock::now().time_since_epoch().count()),
      wallOffset_(std::chrono::duration_cast<Duration>(std::chrono::system_clock::now().time_since_epoch()) -
                  Duration(now_.load())) {}

TimePoint VirtualClock::monotonicNow() const {
    return TimePoint(Duration(now_.load(std::memory_order_acquire)));
}

WallTime VirtualClock::wallNow() const {
    const auto monotonic = monotonicNow().time_since_epoch();
    std::lock_guard lock(mutex_);
    return WallTime(std::chrono::duration_cast<WallTime::duration>(monotonic + wallOffset_));
}

std::string VirtualClock::timeZone() const {
    std::lock_guard lock(mutex_);
    return timeZone_;
}

std::optional<TimePoint> VirtualClock::wakeTimeFor(TimePoint) const {
    return std::nullopt;
}

void VirtualClock::setWallTime(WallTime time) {
    const auto monotonic = monotonicNow().time_since_epoch();
    std::lock_guard lock(mutex_);
    wallOffset_ = std::chrono::duration_cast<Duration>(time.time_since_epoch()) - monotonic;
}

void VirtualClock::setTimeZone(std::string name) {
    std::lock_guard lock(mutex_);
    timeZone_ = std::move(name);
}

void VirtualClock::moveTo(TimePoint time) {
    TimePoint::rep expected = now_.load();
    while (expected < time.time_since_epoch().count() &&
           !now_.compare_exchange_weak(expected, time.time_since_epoch().count())) {
    }
}

void VirtualClock::drainCallingRunLoop() {
    RunLoop* loop = RunLoop::currentIfExists();
    if (!loop) return;
    for (int pass = 0; pass < kMaxDrainPasses; ++pass)
        if (loop->runPending() == 0) return;
}

void VirtualClock::advance(Duration step) {
    if (step < Duration::zero()) step = Duration::zero();
    const TimePoint target = monotonicNow() + step;
    for (std::size_t steps = 0;; ++steps) {
        std::shared_ptr<TimeSource> next;
        TimePoint due{};
        for (auto& source : TimeSource::all()) {
            const auto deadline = source->nextDeadline();
            if (deadline && *deadline <= target && (!next || *deadline < due)) {
                next = std::move(source);
                due = *deadline;
            }
        }
        if (!next) break;
        if (steps >= kMaxStepsPerAdvance) {
            spdlog::error("VirtualClock::advance: gave up after {} steps; a time source keeps reporting due work",
                          steps);
            break;
        }
        moveTo(due);
        next->fireDue(monotonicNow());
        drainCallingRunLoop();
    }
    moveTo(target);
    TimeSource::notifyTimeChanged();
    drainCallingRunLoop();
}

} // namespace base
