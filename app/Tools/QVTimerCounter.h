#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class MutableArray;
class Timer;
} // namespace base

// A repeating timer that runs one action per tick and carries a few fields
// for its user (a count, a list, any object). The timer reaches the counter
// through a weak proxy, so it never keeps the counter alive; the counter
// stops its timer when it goes. Make it with make(): the timer needs a
// shared owner to point its proxy at.
class QVTimerCounter : public base::Object {
    QV_CLASS(QVTimerCounter, base::Object)

    using Action = std::function<void(QVTimerCounter&)>;

    static std::shared_ptr<QVTimerCounter> make();
    QVTimerCounter();
    ~QVTimerCounter() override;
    QVTimerCounter(const QVTimerCounter&) = delete;
    QVTimerCounter& operator=(const QVTimerCounter&) = delete;

    bool enabled() const { return enabled_; }
    // A change starts or stops the timer; the same value does nothing.
    void setEnabled(bool enabled);

    // Seconds between ticks, 1 at first. Values not above 0.001, and the
    // current value, are ignored; a new one restarts the timer, so the next
    // tick comes one full interval later.
    double timeInterval() const { return timeInterval_; }
    void setTimeInterval(double seconds);

    // The user's own fields; the counter never changes them.
    const base::ObjectPtr& userInfo() const { return userInfo_; }
    void setUserInfo(base::ObjectPtr userInfo) { userInfo_ = std::move(userInfo); }
    std::uint64_t count() const { return count_; }
    void setCount(std::uint64_t count) { count_ = count; }
    const std::shared_ptr<base::MutableArray>& objects() const { return objects_; }
    void setObjects(std::shared_ptr<base::MutableArray> objects) { objects_ = std::move(objects); }

    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }

    // Drops the timer and, when enabled, schedules a new one on the calling
    // thread's run loop in the common modes (so it keeps ticking while the
    // user scrolls).
    void reloadTimer();
    // Runs the action, if any.
    void tick();

private:
    std::shared_ptr<base::Timer> timer_;
    bool enabled_ = false;
    base::ObjectPtr userInfo_;
    std::uint64_t count_ = 0;
    std::shared_ptr<base::MutableArray> objects_;
    double timeInterval_ = 1.0;
    Action action_;
};
