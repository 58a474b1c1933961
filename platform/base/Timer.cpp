#include "platform/base/Timer.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/Object.h"
#include "platform/base/RunLoop.h"
#include "platform/base/RunLoopCore.h"

namespace base {
namespace {

constexpr Duration kMinimumRepeatInterval = std::chrono::microseconds(100);

std::int64_t gridOffset(std::int64_t numerator, std::int64_t denominator, std::int64_t index) {
    return static_cast<std::int64_t>(static_cast<__int128>(numerator) * index / denominator);
}

} // namespace

Timer::Timer(Key, Duration interval, bool repeats, Callback callback)
    : interval_(repeats ? std::max(interval, kMinimumRepeatInterval) : std::max(interval, Duration::zero())),
      repeats_(repeats),
      callback_(std::make_shared<Callback>(std::move(callback))),
      periodNumerator_(interval_.count()),
      anchor_(Clock::current().monotonicNow()) {}

Timer::~Timer() = default;

std::shared_ptr<Timer> Timer::create(Duration interval, bool repeats, Callback callback) {
    return std::make_shared<Timer>(Key{}, interval, repeats, std::move(callback));
}

std::shared_ptr<Timer> Timer::scheduled(Duration interval, bool repeats, Callback callback, RunLoopMode mode) {
    auto timer = create(interval, repeats, std::move(callback));
    RunLoop::current().addTimer(timer, mode);
    return timer;
}

std::shared_ptr<Timer> Timer::createOnGrid(TimePoint anchor, std::int64_t periodNumerator,
                                           std::int64_t periodDenominator, Callback callback) {
    const Duration period(std::max<std::int64_t>(1, periodNumerator / std::max<std::int64_t>(1, periodDenominator)));
    auto timer = create(period, true, std::move(callback));
    std::lock_guard lock(timer->mutex_);
    timer->periodNumerator_ = periodNumerator;
    timer->periodDenominator_ = std::max<std::int64_t>(1, periodDenominator);
    timer->anchor_ = anchor;
    timer->count_ = 0;
    timer->advancePast(Clock::current().monotonicNow());
    return timer;
}

void Timer::invalidate() {
    valid_.store(false);
    std::shared_ptr<detail::RunLoopCore> loop;
    std::shared_ptr<Callback> dropped;  // released outside the lock
    {
        std::lock_guard lock(mutex_);
        loop = loop_.lock();
        dropped = std::move(callback_);
    }
    if (loop) loop->removeTimer(*this);
    std::lock_guard lock(mutex_);
    loop_.reset();
}

void Timer::fire() {
    if (!isValid()) return;
    if (auto cb = callback()) (*cb)(*this);
    if (!repeats_) invalidate();
}

TimePoint Timer::fireDate() const {
    std::lock_guard lock(mutex_);
    return fireDateLocked();
}

void Timer::setFireDate(TimePoint date) {
    std::shared_ptr<detail::RunLoopCore> loop;
    {
        std::lock_guard lock(mutex_);
        loop = loop_.lock();
        if (!loop) {
            anchor_ = date;
            count_ = 0;
            return;
        }
    }
    loop->rescheduleTimer(shared_from_this(), date);
}

TimePoint Timer::fireDateLocked() const {
    return anchor_ + Duration(gridOffset(periodNumerator_, periodDenominator_, count_));
}

void Timer::advancePast(TimePoint now) {
    if (periodNumerator_ <= 0) {
        ++count_;
        return;
    }
    const std::int64_t elapsed = (now - anchor_).count();
    std::int64_t next = elapsed < 0 ? 0 : static_cast<std::int64_t>(static_cast<__int128>(elapsed) *
                                                                     periodDenominator_ / periodNumerator_);
    while (gridOffset(periodNumerator_, periodDenominator_, next) <= elapsed) ++next;
    count_ = std::max(next, count_ + 1);
}

std::shared_ptr<Timer::Callback> Timer::callback() const {
    std::lock_guard lock(mutex_);
    return callback_;
}

} // namespace base
