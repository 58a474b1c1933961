#pragma once

// The effect layer of the single-anchor room (show rooms and phone
// broadcasts). It listens to stars, gifts and likes on the room's message
// bus once intake is on and the room's first user count has come, and plays
// what its switches allow: frame-animation gifts one after another (asked
// of the frame-effect manager with 5 s to answer), stars in a physics rain,
// and likes as hearts released at most one per 0.1 s (200 waiting at most).
// The room controller keeps one for gifts and stars; the overlay one for
// likes. Touches pass through. Main thread only; the display link exists
// only while the layer is in a window.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Room/GiftEffect/EffectLayerView.h"
#include "app/Room/GiftEffect/RMEffectTask.h"

namespace gfx {
class Image;
}
class QVFrameEffect;
class QVPhysicsEffectView;
class RMFlowingEffectView;

class RMEffectView : public EffectLayerView {
public:
    static constexpr std::size_t kMaxLikes = 200;

    // The catalogue type of a gift (2: frame animation); -1 when unknown.
    using GiftTypeLookup = std::function<std::int64_t(const std::string&)>;

    // An empty frame becomes the screen.
    static std::shared_ptr<RMEffectView> create(const gfx::Rect& frame = {});
    explicit RMEffectView(const gfx::Rect& frame);
    ~RMEffectView() override;

    bool enabledReciveMessage() const { return enabledReciveMessage_; }
    void setEnabledReciveMessage(bool enabled);

    void addStar(std::uint64_t count, bool fromMe);
    void addGift(std::uint64_t count, const std::string& giftID);
    void addLike(std::uint64_t count, bool fromMe, const std::shared_ptr<gfx::Image>& bonus);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool likeEnabled() const { return likeEnabled_; }
    void setLikeEnabled(bool enabled);
    bool starEnabled() const { return starEnabled_; }
    void setStarEnabled(bool enabled);
    bool giftEnabled() const { return giftEnabled_; }
    void setGiftEnabled(bool enabled);

    // One display frame: `seconds` long, at `timestamp` seconds.
    void step(double seconds, double timestamp);

    const std::shared_ptr<RMFlowingEffectView>& flowingView() const { return flowingView_; }
    const std::shared_ptr<QVPhysicsEffectView>& phyxView() const { return phyxView_; }
    const std::deque<std::shared_ptr<RMEffectTask>>& serialTaskQueue() const { return serialTaskQueue_; }
    const std::vector<std::shared_ptr<RMEffectTask>>& curSerialTasks() const { return curSerialTasks_; }
    const std::deque<bool>& likeObjects() const { return likeObjects_; }

    // Where gift types come from (tests and the demo set their own).
    void setGiftTypeLookup(GiftTypeLookup lookup) { giftTypeLookup_ = std::move(lookup); }
    // Called with each heart released (its image key), for tests and logs.
    std::function<void(const std::string& imageKey)> heartReleased;

protected:
    void linkStep(base::DisplayLink& link) override;

private:
    void addMessages();
    void loadFlowingView(bool load);
    void loadPhyxView(bool load);
    void clearTasks();
    std::string currentUserID() const;

    std::shared_ptr<RMFlowingEffectView> flowingView_;
    std::deque<std::shared_ptr<RMEffectTask>> serialTaskQueue_;
    std::vector<std::shared_ptr<RMEffectTask>> curSerialTasks_;
    std::shared_ptr<QVPhysicsEffectView> phyxView_;
    std::deque<bool> likeObjects_;
    double lastLikeTime_ = -1e9;
    double lastCurLikeTime_ = -1e9;
    std::int64_t continueLikeCount_ = 0;
    bool enabledReciveMessage_ = false;
    bool enabled_ = true;
    bool likeEnabled_ = false;
    bool starEnabled_ = false;
    bool giftEnabled_ = false;
    GiftTypeLookup giftTypeLookup_;
    std::vector<std::shared_ptr<gfx::Image>> othersHearts_;
};
