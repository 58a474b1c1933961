#pragma once

// The envelope of a red packet bought as a gift item, 250 × 250: the
// sender's avatar and nickname, "给大家送了一个红包", the big countdown, then
// the grab button over the slogan; "已过期" or "已领取" with the details
// button at the end. A passive view like RMDefaultEnvelopeView; it has no
// emptied look of its own. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "app/Room/RedPacket/Views/RedEnvelopeBaseView.h"

namespace ui {
class Label;
}
class QVWebImageView;

class RMPLUEnvelopView : public RedEnvelopeBaseView {
public:
    static constexpr const char* kTitleText = "给大家送了一个红包";

    static std::shared_ptr<RMPLUEnvelopView> create();
    RMPLUEnvelopView();

    void updateGrabHongbaoValidTime(std::int64_t countDown, std::int64_t time2Expired);
    static std::string restTime2Expired(std::int64_t seconds);

    // Only stops the countdown updates while time remains.
    void setGrabOver(bool grabOver) { grabOver_ = grabOver; }
    void setGrabbed(bool grabbed);

    const std::shared_ptr<QVWebImageView>& avatarImageView();
    const std::shared_ptr<ui::Label>& nameLabel();
    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::Label>& descLabel();
    const std::shared_ptr<ui::Button>& grabButton();
    const std::shared_ptr<ui::Label>& validTimeLabel();
    const std::shared_ptr<ui::Button>& detailButton();

    std::string dumpClassName() const override { return "RMPLUEnvelopView"; }

protected:
    void createContent() override;

private:
    std::shared_ptr<QVWebImageView> avatarImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> descLabel_;
    std::shared_ptr<ui::Button> grabButton_;
    std::shared_ptr<ui::Label> validTimeLabel_;
    std::shared_ptr<ui::Button> detailButton_;
};
