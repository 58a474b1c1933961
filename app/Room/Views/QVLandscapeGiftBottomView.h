#pragma once

// The 45-point bar under the landscape gift panel's pages: the balance (or a
// packet item's remainder), "充值", the recipient's avatar with a divider
// (where gifts can go to one of several anchors), the chosen gift's picture,
// the count button and "赠送". Sending is on only while the balance or the
// remainder covers the count. Every tap goes out through a block. The panel's
// reload cover carries a second one. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}
class QVWebImageView;

class QVLandscapeGiftBottomView : public ui::View {
public:
    static constexpr double kHeight = 45;
    static constexpr const char* kChooseGiftTitle = "请选择礼物";

    static std::shared_ptr<QVLandscapeGiftBottomView> initWithFrame(const gfx::Rect& frame);
    explicit QVLandscapeGiftBottomView(const gfx::Rect& frame);

    bool canMultiSendGift() const { return canMultiSendGift_; }
    void setCanMultiSendGift(bool multi);
    std::int64_t sendCount() const { return sendCount_; }
    double giftPrice() const { return giftPrice_; }
    std::function<void()> rechageBlock;
    std::function<void()> keyboardBlock;
    std::function<void(std::int64_t index)> clickImageBlock;
    std::function<void(std::int64_t count)> sendGiftBlock;

    void showBottomInfo(const std::string& imageUrl, std::int64_t sendCount, const std::optional<std::string>& sendDesc,
                        double giftPrice);
    void updateCoins();
    void updateBottomInfoByPacket(std::uint64_t remainder, const std::string& giftName);
    void doLayoutByText(const std::string& text);
    // 0 the avatar, 1 the gift picture, anything else the count button.
    void setSelected(std::int64_t page);
    void clearAllSelected();
    void setAnchorImageUrl(const std::string& url);

    const std::shared_ptr<QVWebImageView>& giftImageView() const { return giftImageView_; }
    const std::shared_ptr<QVWebImageView>& anchorImageView() const { return anchorImageView_; }
    const std::shared_ptr<ui::Label>& coinLabel() const { return coinLabel_; }
    const std::shared_ptr<ui::Button>& rechargeButton() const { return rechargeButton_; }
    const std::shared_ptr<ui::ImageView>& giftImageContainerView() const { return giftImageContainerView_; }
    const std::shared_ptr<ui::ImageView>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::Button>& countButton() const { return countButton_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }

    // Drawn once and shared by every bar.
    static std::shared_ptr<gfx::Image> giftPlaceholder();
    static std::shared_ptr<gfx::Image> portraitPlaceholder();
    static std::shared_ptr<gfx::Image> dividerImage();

    std::string dumpClassName() const override { return "QVLandscapeGiftBottomView"; }

private:
    void build();
    void setLine(const std::string& text, bool enough);

    bool canMultiSendGift_ = false;
    std::int64_t sendCount_ = 0;
    double giftPrice_ = 0;
    std::shared_ptr<ui::Label> coinLabel_;
    std::shared_ptr<ui::Button> rechargeButton_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Button> countButton_;
    std::shared_ptr<ui::ImageView> giftImageContainerView_;
    std::shared_ptr<QVWebImageView> giftImageView_;
    std::shared_ptr<ui::ImageView> lineView_;
    std::shared_ptr<QVWebImageView> anchorImageView_;
};
