#include "platform/base/DisplayLink.h"

#include <spdlog/spdlog.h>

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/RunLoopCore.h"
#include "platform/base/Timer.h"

namespace base {
namespace {

constexpr int kScreenFramesPerSecond = 60;
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

unsigned modeBit(RunLoopMode mode) {
    switch (mode) {
    case RunLoopMode::Default: return 1u;
    case RunLoopMode::Tracking: return 2u;
    case RunLoopMode::Common: return 3u;
    }
    return 1u;
}

std::int64_t frameOffset(int framesPerSecond, std::int64_t index) {
    return static_cast<std::int64_t>(static_cast<__int128>(kNanosecondsPerSecond) * index / framesPerSecond);
}

// The last frame time on the grid at or before `now`.
TimePoint frameAtOrBefore(TimePoint anchor, int framesPerSecond, TimePoint now) {
    const std::int64_t elapsed = (now - anchor).count();
    if (elapsed <= 0) return anchor;
    std::int64_t index = static_cast<std::int64_t>(static_cast<__int128>(elapsed) * framesPerSecond /
                                                   kNanosecondsPerSecond);
    while (frameOffset(framesPerSecond, index + 1) <= elapsed) ++index;
    while (index > 0 && frameOffset(framesPerSecond, index) > elapsed) --index;
    return anchor + Duration(frameOffset(framesPerSecond, index));
}

} // namespace

DisplayLink::DisplayLink(Key, Callback callback) : callback_(std::make_shared<Callback>(std::move(callback))) {}

DisplayLink::~DisplayLink() {
    std::lock_guard lock(mutex_);
    stopTimerLocked();
}

std::shared_ptr<DisplayLink> DisplayLink::create(Callback callback) {
    return std::make_shared<DisplayLink>(Key{}, std::move(callback));
}

void DisplayLink::addToMainInEveryMode() { add(RunLoop::main(), RunLoopMode::Common); }

void DisplayLink::add(RunLoop& loop, RunLoopMode mode) {
    std::lock_guard lock(mutex_);
    if (!valid_) return;
    auto current = loop_.lock();
    if (current && current.get() != &loop.core()) {
        spdlog::error("DisplayLink::add: the link already runs on another run loop");
        return;
    }
    if (!current) {
        loop_ = loop.core().weak_from_this();
        anchor_ = Clock::current().monotonicNow();
        timestamp_ = anchor_;
    }
    modes_ |= modeBit(mode);
    if (!paused_) {
        stopTimerLocked();
        startTimerLocked();
    }
}

void DisplayLink::invalidate() {
    std::shared_ptr<Callback> dropped;
    std::lock_guard lock(mutex_);
    valid_ = false;
    stopTimerLocked();
    loop_.reset();
    dropped = std::move(callback_);
}

bool DisplayLink::isValid() const {
    std::lock_guard lock(mutex_);
    return valid_;
}

void DisplayLink::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    if (paused_ == paused) return;
    paused_ = paused;
    if (paused)
        stopTimerLocked();
    else
        startTimerLocked();
}

bool DisplayLink::isPaused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

void DisplayLink::setPreferredFramesPerSecond(int framesPerSecond) {
    std::lock_guard lock(mutex_);
    const int next = framesPerSecond < 0 ? 0 : framesPerSecond;
    if (next == preferredFramesPerSecond_) return;
    preferredFramesPerSecond_ = next;
    if (timer_) {
        // A new rate starts a new grid at the last frame.
        anchor_ = timestamp_;
        stopTimerLocked();
        startTimerLocked();
    }
}

int DisplayLink::preferredFramesPerSecond() const {
    std::lock_guard lock(mutex_);
    return preferredFramesPerSecond_;
}

int DisplayLink::framesPerSecondLocked() const {
    return preferredFramesPerSecond_ > 0 ? std::min(preferredFramesPerSecond_, kScreenFramesPerSecond)
                                         : kScreenFramesPerSecond;
}

TimePoint DisplayLink::timestamp() const {
    std::lock_guard lock(mutex_);
    return timestamp_;
}

Duration DisplayLink::duration() const {
    std::lock_guard lock(mutex_);
    return Duration(kNanosecondsPerSecond / framesPerSecondLocked());
}

TimePoint DisplayLink::targetTimestamp() const {
    std::lock_guard lock(mutex_);
    return timestamp_ + Duration(kNanosecondsPerSecond / framesPerSecondLocked());
}

void DisplayLink::startTimerLocked() {
    auto loop = loop_.lock();
    if (!loop || !valid_ || paused_ || modes_ == 0) return;
    std::weak_ptr<DisplayLink> weakSelf = weak_from_this();
    timer_ = Timer::createOnGrid(anchor_, kNanosecondsPerSecond, framesPerSecondLocked(), [weakSelf](Timer& timer) {
        if (auto self = weakSelf.lock())
            self->tick();
        else
            timer.invalidate();
    });
    if (modes_ & 1u) loop->addTimer(timer_, RunLoopMode::Default);
    if (modes_ & 2u) loop->addTimer(timer_, RunLoopMode::Tracking);
}

void DisplayLink::stopTimerLocked() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void DisplayLink::tick() {
    std::shared_ptr<Callback> callback;
    {
        std::lock_guard lock(mutex_);
        if (!valid_ || paused_) return;
        timestamp_ = frameAtOrBefore(anchor_, framesPerSecondLocked(), Clock::current().monotonicNow());
        callback = callback_;
    }
    if (callback) (*callback)(*this);
}

} // namespace base
