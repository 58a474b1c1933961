#pragma once

// The bottom bar of the single-anchor room's overlay. A viewer's bar has the
// chat button on the left and, on the right, share, the red-packet slot and
// gift; a phone broadcast (type 8) adds the star slot and the like button,
// which carries a spot until the viewer's first like ever ("FirstFlowing").
// The anchor's bar (isRecord) has chat, share, flip, beauty and "结束直播".
// The global switches hide the red-packet slot ("liveRedpack") and the gift
// button ("liveGift"). Taps go out through the blocks. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {
class Button;
}
class RMItemsSlot;

class RMBottomToolbar : public ui::View {
public:
    static constexpr double kHeight = 50;
    static constexpr double kButtonSize = 36;
    static constexpr const char* kEndLiveTitle = "结束直播";

    static std::shared_ptr<RMBottomToolbar> create(double width, std::uint64_t roomType, bool isRecord);
    RMBottomToolbar(double width, std::uint64_t roomType, bool isRecord);

    std::function<void()> didTapChat;
    std::function<void()> didTapShare;
    std::function<void()> didTapGift;
    std::function<void()> didTapLike;
    std::function<void()> didTapFlip;
    std::function<void()> didTapBeauty;
    std::function<void()> didTapEndLive;

    const std::shared_ptr<ui::Button>& chatButton() const { return chatButton_; }
    const std::shared_ptr<ui::Button>& shareButton() const { return shareButton_; }
    // Null where the bar has none.
    const std::shared_ptr<ui::Button>& giftButton() const { return giftButton_; }
    const std::shared_ptr<ui::Button>& likeButton() const { return likeButton_; }
    const std::shared_ptr<ui::View>& likeSpot() const { return likeSpot_; }
    const std::shared_ptr<ui::Button>& flipButton() const { return flipButton_; }
    const std::shared_ptr<ui::Button>& beautyButton() const { return beautyButton_; }
    const std::shared_ptr<ui::Button>& endLiveButton() const { return endLiveButton_; }
    const std::shared_ptr<RMItemsSlot>& redPackSlot() const { return redPackSlot_; }
    const std::shared_ptr<RMItemsSlot>& starSlot() const { return starSlot_; }

    // Reads the global switches again and lays the right side out anew.
    void reloadSwitches();
    void layoutSubviews() override;

private:
    void build();
    std::shared_ptr<ui::Button> makeButton(const char* imageKey, std::function<void()> RMBottomToolbar::*block);
    void tapLike();

    std::uint64_t roomType_ = 0;
    bool isRecord_ = false;
    std::shared_ptr<ui::Button> chatButton_;
    std::shared_ptr<ui::Button> shareButton_;
    std::shared_ptr<ui::Button> giftButton_;
    std::shared_ptr<ui::Button> likeButton_;
    std::shared_ptr<ui::View> likeSpot_;
    std::shared_ptr<ui::Button> flipButton_;
    std::shared_ptr<ui::Button> beautyButton_;
    std::shared_ptr<ui::Button> endLiveButton_;
    std::shared_ptr<RMItemsSlot> redPackSlot_;
    std::shared_ptr<RMItemsSlot> starSlot_;
};
