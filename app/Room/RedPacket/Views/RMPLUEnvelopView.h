#pragma once

// The envelope of a red packet bought as a gift item, 250 × 250: the
// sender's avatar and nickname, "给大家送了一个红包", the big countdown, then
// the grab button over the slogan; "已过期" or "已领取" with the details
// button at the end. A passive view like RMDefaultEnvelopeView; it has no
// emptied look of its own. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}
class QVWebImageView;

class RMPLUEnvelopView : public ui::View {
public:
    using ButtonBlock = std::function<void(ui::Button& button)>;
    static constexpr const char* kTitleText = "给大家送了一个红包";

    static std::shared_ptr<RMPLUEnvelopView> create();
    RMPLUEnvelopView();

    void setupConfig();
    void createUI();

    void updateGrabHongbaoValidTime(std::int64_t countDown, std::int64_t time2Expired);
    static std::string restTime2Expired(std::int64_t seconds);

    bool grabing() const { return grabing_; }
    void setGrabing(bool grabing) { grabing_ = grabing; }
    // Only stops the countdown updates while time remains.
    bool grabOver() const { return grabOver_; }
    void setGrabOver(bool grabOver) { grabOver_ = grabOver; }
    bool grabbed() const { return grabbed_; }
    void setGrabbed(bool grabbed);

    ButtonBlock grabBlock;
    ButtonBlock detailBlock;
    ButtonBlock closeBlock;

    gfx::Size contentSize() const { return contentSize_; }

    const std::shared_ptr<QVWebImageView>& avatarImageView();
    const std::shared_ptr<ui::Label>& nameLabel();
    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::Label>& descLabel();
    const std::shared_ptr<ui::ImageView>& bgImageView();
    const std::shared_ptr<ui::Button>& closeButton();
    const std::shared_ptr<ui::Button>& grabButton();
    const std::shared_ptr<ui::Label>& validTimeLabel();
    const std::shared_ptr<ui::Button>& detailButton();

    void grabButtonClicked(ui::Button& button);
    void detailButtonClicked(ui::Button& button);
    void closeButtonClicked(ui::Button& button);

    std::string dumpClassName() const override { return "RMPLUEnvelopView"; }

private:
    std::shared_ptr<ui::Button> wire(std::shared_ptr<ui::Button> button, void (RMPLUEnvelopView::*action)(ui::Button&));

    bool grabing_ = false;
    bool grabOver_ = false;
    bool grabbed_ = false;
    gfx::Size contentSize_;
    std::shared_ptr<QVWebImageView> avatarImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> descLabel_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::Button> grabButton_;
    std::shared_ptr<ui::Label> validTimeLabel_;
    std::shared_ptr<ui::Button> detailButton_;
};
