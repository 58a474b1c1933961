#pragma once

// The star rain: small pictures fall and bounce inside the view under
// two-dimensional rigid-body physics (150 points a metre, y up in the world).
//
// Threads: the world, its bodies and the list of live items belong to the
// view's serial physics queue and are touched nowhere else; the main thread
// feeds new items (one per 0.05 s of display time), moves the image views to
// the positions the queue hands back and fades out items that are too old or
// too many. Blocks on the queue hold the world, never the view; the world is
// released on the queue when the view goes. The accelerometer (when there is
// one) tilts gravity while motion is on.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/ui/View.h"

namespace base {
class DispatchQueue;
class DisplayLink;
class Timer;
} // namespace base
class QVFlyingGift;

class QVPhysicsEffectView : public ui::View {
public:
    static constexpr double kPointsPerMetre = 150;
    static constexpr double kStep = 1.0 / 60;
    // The most bodies the world ever steps, whatever limit is set: a step's
    // cost grows with the bodies touching each other.
    static constexpr std::size_t kMostBodies = 40;
    // The most items waiting to enter, and the most stars one message draws:
    // more could never show before their turn.
    static constexpr std::size_t kMostWaiting = 100;
    static constexpr std::uint64_t kMostStarsPerMessage = kMostWaiting;

    static std::shared_ptr<QVPhysicsEffectView> create(const gfx::Rect& frame);
    explicit QVPhysicsEffectView(const gfx::Rect& frame);
    ~QVPhysicsEffectView() override;

    // Queues one star ("phyx_star_special" for the viewer's, else "phyx_star").
    // Others' wait while fewer than the limit wait; the viewer's while fewer
    // than kMostWaiting wait, pushing out the oldest waiting item beyond it.
    void addStarFromMe(bool fromMe);
    // Places the last waiting item and gives it a body.
    void addGiftFromQueue();
    void addGift(const std::shared_ptr<QVFlyingGift>& gift);
    // One display frame of `seconds`.
    void tick(double seconds);
    // Acceleration in g.
    void motionHandle(double x, double y, double z);
    // Removes every live item at once; waiting ones stay.
    void clearAllGifts();

    bool isMotionEnabled() const { return motionEnabled_; }
    void setMotionEnabled(bool enabled);
    bool isPause() const { return pause_; }
    void setPause(bool pause) { pause_ = pause; }
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    std::size_t maxGiftCount() const;
    // At most kMostBodies.
    void setMaxGiftCount(std::size_t count);
    bool playing() const { return playing_; }

    // Laid out for a new size: the boundary follows.
    void layoutSubviews() override;
    void didMoveToWindow() override;

    // For tests and benchmarks.
    std::size_t waitingCount() const;
    // Stars made by addStarFromMe since creation, kept or dropped.
    std::uint64_t starsMade() const { return starsMade_; }
    std::size_t liveCount() const;            // items with a body (the physics side)
    std::size_t itemViewCount() const { return items_.size(); }
    const std::map<std::uint64_t, std::shared_ptr<QVFlyingGift>>& itemViews() const { return items_; }
    // Waits until the physics queue has done what was handed to it.
    void waitForPhysics() const;
    gfx::Point gravity() const;               // m/s², as set on the world
    gfx::Size worldBox() const;               // points, as the boundary stands
    // The physics thread's CPU time for the last step, in seconds.
    double lastStepSeconds() const;
    // How many bodies the last step moved.
    std::size_t lastStepBodies() const;
    // Calls back on the main thread after each position update batch.
    void setStepObserver(std::function<void()> observer) { stepObserver_ = std::move(observer); }

    struct World;

private:
    void step(base::DisplayLink& link);
    void motionTick(base::Timer& timer);
    void afterStep(std::vector<std::pair<std::uint64_t, gfx::Point>> moves, std::vector<std::uint64_t> removed);

    std::shared_ptr<World> world_;
    std::shared_ptr<base::DispatchQueue> queue_;
    std::shared_ptr<base::DisplayLink> link_;
    std::shared_ptr<base::Timer> motionTimer_;
    mutable std::mutex waitingLock_;
    std::deque<std::shared_ptr<QVFlyingGift>> giftQueue_;
    std::map<std::uint64_t, std::shared_ptr<QVFlyingGift>> items_;
    std::map<std::uint64_t, std::shared_ptr<QVFlyingGift>> entering_;
    std::function<void()> stepObserver_;
    std::uint64_t nextID_ = 1;
    std::uint64_t starsMade_ = 0;
    double giftQueueTime_ = 0;
    gfx::Size boxSize_;
    bool playing_ = false;
    bool motionEnabled_ = false;
    bool pause_ = false;
    bool rotated_ = false;
};
