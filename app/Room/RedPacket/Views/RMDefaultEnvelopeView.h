#pragma once

// The envelope of a room's pond packet, 250 × 250: the sender's slogan, a big
// countdown to the moment it can be grabbed ("抢红包倒计时"), then the grab
// button with the time left before it expires, and the ended looks: emptied
// ("红包", "已抢光"), expired ("红包", "已过期") and received ("已领取"). A
// passive view: the display manager hands it the two remaining times once a
// second and marks it; its buttons run the blocks. Subviews are made on
// first access. Main thread.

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

class RMDefaultEnvelopeView : public ui::View {
public:
    using ButtonBlock = std::function<void(ui::Button& button)>;

    static std::shared_ptr<RMDefaultEnvelopeView> create();
    RMDefaultEnvelopeView();

    void setupConfig();
    void createUI();

    // Seconds before grabbing opens, seconds before expiry.
    void updateGrabHongbaoValidTime(std::int64_t countDown, std::int64_t time2Expired);
    // "剩余时间：MM:SS".
    static std::string restTime2Expired(std::int64_t seconds);

    bool grabing() const { return grabing_; }
    void setGrabing(bool grabing) { grabing_ = grabing; }
    bool grabOver() const { return grabOver_; }
    void setGrabOver(bool grabOver);
    bool overDue() const { return overDue_; }
    void setOverDue(bool overDue);
    bool grabbed() const { return grabbed_; }
    void setGrabbed(bool grabbed);

    ButtonBlock grabBlock;
    ButtonBlock detailBlock;
    ButtonBlock closeBlock;

    gfx::Size contentSize() const { return contentSize_; }

    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::Label>& grabDescLabel();
    const std::shared_ptr<ui::ImageView>& bgImageView();
    const std::shared_ptr<ui::Button>& closeButton();
    const std::shared_ptr<ui::Label>& validTimeLabel();
    const std::shared_ptr<ui::Label>& grabValidTimeLabel();
    const std::shared_ptr<ui::Button>& grabButton();
    const std::shared_ptr<ui::Button>& grabButtonFlip();
    const std::shared_ptr<ui::Label>& expiredLabel();
    const std::shared_ptr<ui::Button>& detailButton();

    void grabButtonClicked(ui::Button& button);
    void detailButtonClicked(ui::Button& button);
    void closeButtonClicked(ui::Button& button);

    std::string dumpClassName() const override { return "RMDefaultEnvelopeView"; }

private:
    // The emptied and expired looks differ only in the ended text.
    void showEnded(const char* text);
    std::shared_ptr<ui::Button> wire(std::shared_ptr<ui::Button> button, void (RMDefaultEnvelopeView::*action)(ui::Button&));

    bool grabing_ = false;
    bool grabOver_ = false;
    bool overDue_ = false;
    bool grabbed_ = false;
    gfx::Size contentSize_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> grabDescLabel_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::Label> validTimeLabel_;
    std::shared_ptr<ui::Label> grabValidTimeLabel_;
    std::shared_ptr<ui::Button> grabButton_;
    std::shared_ptr<ui::Button> grabButtonFlip_;
    std::shared_ptr<ui::Label> expiredLabel_;
    std::shared_ptr<ui::Button> detailButton_;
};
