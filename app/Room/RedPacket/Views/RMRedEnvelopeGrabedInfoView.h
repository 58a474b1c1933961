#pragma once

// The header of the grab detail panel: the viewer's own result (the coins
// received over the envelope picture, the "我也抢！" button while the packet
// can still be grabbed, or why nothing was received), then the line naming
// the sender with the packet's parts and coins. 160 points high with a
// result or the button, 135 with a reason. Main thread.

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}
class RMGrabResponseModel;

class RMRedEnvelopeGrabedInfoView : public ui::View {
public:
    static constexpr double kFullHeight = 160;
    static constexpr double kReasonHeight = 135;

    static std::shared_ptr<RMRedEnvelopeGrabedInfoView> create();
    RMRedEnvelopeGrabedInfoView();

    // Null shows the reason layout with no reason.
    void updateUI(const std::shared_ptr<RMGrabResponseModel>& result);
    void setGrabedErrorText(const std::shared_ptr<RMGrabResponseModel>& result);

    const std::shared_ptr<ui::View>& grabedContentView();
    const std::shared_ptr<ui::View>& hadNotGrabContentView();
    const std::shared_ptr<ui::View>& grabedErrorContentView();
    const std::shared_ptr<ui::ImageView>& hongbaoBgImageView();
    const std::shared_ptr<ui::View>& hongbaoDetailInfoView();
    const std::shared_ptr<ui::Label>& hongbaoDescLabel();
    const std::shared_ptr<ui::Label>& coinsLabel();
    const std::shared_ptr<ui::Label>& notGrabedDescLabel();
    const std::shared_ptr<ui::Button>& grabBtn();
    const std::shared_ptr<ui::Label>& grabErrorDescLabel();
    const std::shared_ptr<ui::Label>& grabedHongbaoDescLabel();
    const std::shared_ptr<ui::View>& splitLine();

    std::string dumpClassName() const override { return "RMRedEnvelopeGrabedInfoView"; }

private:
    void build();

    std::shared_ptr<ui::View> grabedContentView_;
    std::shared_ptr<ui::View> hadNotGrabContentView_;
    std::shared_ptr<ui::View> grabedErrorContentView_;
    std::shared_ptr<ui::ImageView> hongbaoBgImageView_;
    std::shared_ptr<ui::View> hongbaoDetailInfoView_;
    std::shared_ptr<ui::Label> hongbaoDescLabel_;
    std::shared_ptr<ui::Label> coinsLabel_;
    std::shared_ptr<ui::Label> notGrabedDescLabel_;
    std::shared_ptr<ui::Button> grabBtn_;
    std::shared_ptr<ui::Label> grabErrorDescLabel_;
    std::shared_ptr<ui::Label> grabedHongbaoDescLabel_;
    std::shared_ptr<ui::View> splitLine_;
};
