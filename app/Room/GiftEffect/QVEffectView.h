#pragma once

// The gift effect layer of the live-house rooms. For each gift the room
// reports it queues a frame animation (type-2 gifts) or a particle burst of
// the gift's icon (type-1 gifts sent 10 or more at a time): small bursts play
// side by side, at least 0.3 s apart; big bursts and frame animations play
// one at a time, and while one plays "DisplayGiftEffectNotification"
// (kDisplayGiftEffectNotification, QVDanmakuController.h) says YES (NO when
// the last ends or effects are switched off) so the danmaku can dim. It also
// shows stars in its own rain (a live house shows only the viewer's). Main
// thread only; the display link exists only in a window.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Room/GiftEffect/EffectLayerView.h"
#include "app/Room/GiftEffect/QVEffectTask.h"

namespace gfx {
class Image;
}
class QVFrameEffect;
class QVPhysicsEffectView;

class QVEffectView : public EffectLayerView {
public:
    struct GiftInfo {
        std::int64_t type = -1;        // catalogue type; -1 when unknown
        std::string middleImageURL;    // "mIcon"
    };
    using GiftLookup = std::function<GiftInfo(const std::string&)>;
    using ImageFetch = std::function<void(const std::string& url, std::function<void(std::shared_ptr<gfx::Image>)>)>;

    static std::shared_ptr<QVEffectView> create(const gfx::Rect& frame);
    explicit QVEffectView(const gfx::Rect& frame, bool withRain = true);

    // The frame, then the rain and the playing effects follow it.
    void setEffectFrame(const gfx::Rect& frame);
    void sendGift(const std::string& giftID, std::uint64_t count);
    void sendStarsWithCount(std::uint64_t count, bool fromCurrentUser);

    bool isLivehouse() const { return isLivehouse_; }
    void setIsLivehouse(bool livehouse) { isLivehouse_ = livehouse; }
    bool isEffectDisabled() const { return isEffectDisabled_; }
    void setIsEffectDisabled(bool disabled);
    bool isLandscape() const;

    // One display frame of `seconds`.
    void step(double seconds);
    void resizeEffectView();

    const std::shared_ptr<QVPhysicsEffectView>& phyxView() const { return phyxView_; }
    const std::deque<std::shared_ptr<QVEffectTask>>& concurrentTaskQueue() const { return concurrentTaskQueue_; }
    const std::deque<std::shared_ptr<QVEffectTask>>& serialTaskQueue() const { return serialTaskQueue_; }
    const std::vector<std::shared_ptr<QVEffectTask>>& curConcurrentTasks() const { return curConcurrentTasks_; }
    const std::vector<std::shared_ptr<QVEffectTask>>& curSerialTasks() const { return curSerialTasks_; }

    void setGiftLookup(GiftLookup lookup) { giftLookup_ = std::move(lookup); }
    void setImageFetch(ImageFetch fetch) { imageFetch_ = std::move(fetch); }

    void layoutSubviews() override;

protected:
    // Whether gifts may play now (the copy uses its own switch).
    virtual bool effectsOn() const { return !isEffectDisabled_; }
    // Takes every effect off and tells the room NO.
    void clearEffects();
    void linkStep(base::DisplayLink& link) override;

private:
    std::shared_ptr<ui::View> burstView(const QVEffectTask& task) const;

    std::deque<std::shared_ptr<QVEffectTask>> concurrentTaskQueue_;
    std::deque<std::shared_ptr<QVEffectTask>> serialTaskQueue_;
    std::vector<std::shared_ptr<QVEffectTask>> curConcurrentTasks_;
    std::vector<std::shared_ptr<QVEffectTask>> curSerialTasks_;
    std::shared_ptr<QVPhysicsEffectView> phyxView_;
    bool isLivehouse_ = false;
    bool isEffectDisabled_ = false;
    GiftLookup giftLookup_;
    ImageFetch imageFetch_;
};

// A second copy of the layer without a rain: its switch is isEffectEnabled
// (YES at creation); switching it off clears and posts NO.
class QVGiftEffectView : public QVEffectView {
public:
    static std::shared_ptr<QVGiftEffectView> create(const gfx::Rect& frame);
    explicit QVGiftEffectView(const gfx::Rect& frame) : QVEffectView(frame, false) {}

    bool isEffectEnabled() const { return isEffectEnabled_; }
    void setIsEffectEnabled(bool enabled);

protected:
    bool effectsOn() const override { return isEffectEnabled_; }

private:
    bool isEffectEnabled_ = true;
};
