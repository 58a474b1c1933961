#pragma once

// The envelope of a room's pond packet, 250 × 250: the sender's slogan, a big
// countdown to the moment it can be grabbed ("抢红包倒计时"), then the grab
// button with the time left before it expires, and the ended looks: emptied
// ("红包", "已抢光"), expired ("红包", "已过期") and received ("已领取"). A
// passive view: the display manager hands it the two remaining times once a
// second and marks it; its buttons run the blocks. Subviews are made on
// first access. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "app/Room/RedPacket/Views/RedEnvelopeBaseView.h"

namespace ui {
class Label;
}

class RMDefaultEnvelopeView : public RedEnvelopeBaseView {
public:
    static std::shared_ptr<RMDefaultEnvelopeView> create();
    RMDefaultEnvelopeView();

    // Seconds before grabbing opens, seconds before expiry.
    void updateGrabHongbaoValidTime(std::int64_t countDown, std::int64_t time2Expired);
    // "剩余时间：MM:SS".
    static std::string restTime2Expired(std::int64_t seconds);

    void setGrabOver(bool grabOver);
    bool overDue() const { return overDue_; }
    void setOverDue(bool overDue);
    void setGrabbed(bool grabbed);

    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::Label>& grabDescLabel();
    const std::shared_ptr<ui::Label>& validTimeLabel();
    const std::shared_ptr<ui::Label>& grabValidTimeLabel();
    const std::shared_ptr<ui::Button>& grabButton();
    const std::shared_ptr<ui::Button>& grabButtonFlip();
    const std::shared_ptr<ui::Label>& expiredLabel();
    const std::shared_ptr<ui::Button>& detailButton();

    std::string dumpClassName() const override { return "RMDefaultEnvelopeView"; }

protected:
    void createContent() override;

private:
    // The emptied and expired looks differ only in the ended text.
    void showEnded(const char* text);

    bool overDue_ = false;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> grabDescLabel_;
    std::shared_ptr<ui::Label> validTimeLabel_;
    std::shared_ptr<ui::Label> grabValidTimeLabel_;
    std::shared_ptr<ui::Button> grabButton_;
    std::shared_ptr<ui::Button> grabButtonFlip_;
    std::shared_ptr<ui::Label> expiredLabel_;
    std::shared_ptr<ui::Button> detailButton_;
};
