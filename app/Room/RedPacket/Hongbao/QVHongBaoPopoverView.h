#pragma once

// The red envelope of a live house's community packet: a dimmed backdrop
// over the host view and a 250 × 250 envelope with the sender's slogan, the
// countdown to grabbing, then the coin to grab with the time left, or the
// end ("已过期", "已抢光"), a close button and the link to the grabbers. It
// only lays out and animates; its controller wires the taps. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace base {
class Timer;
}
namespace ui {
class Button;
class ImageView;
class Label;
}
class QVHongBaoDescObj;

class QVHongBaoPopoverView : public ui::View {
public:
    static constexpr double kSide = 250;

    static std::shared_ptr<QVHongBaoPopoverView> create();
    QVHongBaoPopoverView();
    ~QVHongBaoPopoverView() override;

    void popFromView(const std::shared_ptr<ui::View>& host, const QVHongBaoDescObj& packet, bool isFullScreen,
                     gfx::Point origin);
    void updateGrabHongbaoValidTime(std::int64_t time2Grab, std::int64_t time2Expired);
    bool isGrabOver() const { return isGrabOver_; }
    void setIsGrabOver(bool over);
    static std::string restTime2Expired(std::int64_t seconds);
    void startGrabAnimation();
    void endGrabAnimation();
    bool isGrabing() const { return isGrabing_; }
    void flip();
    void close(bool animated);

    const std::shared_ptr<ui::View>& hongbaoContentView() const { return hongbaoContentView_; }
    const std::shared_ptr<ui::Button>& hongbaoCloseBtn() const { return hongbaoCloseBtn_; }
    const std::shared_ptr<ui::Button>& hongbaoDetailBtn() const { return hongbaoDetailBtn_; }
    const std::shared_ptr<ui::Label>& hongbaoDescLabel() const { return hongbaoDescLabel_; }
    const std::shared_ptr<ui::Label>& hongbaoValidTimeLabel() const { return hongbaoValidTimeLabel_; }
    const std::shared_ptr<ui::Label>& qiangHongbaoValidTimeLabel() const { return qiangHongbaoValidTimeLabel_; }
    const std::shared_ptr<ui::Label>& qiangHonegbaoDescLabel() const { return qiangHonegbaoDescLabel_; }
    const std::shared_ptr<ui::Label>& hongbaoExpiredLabel() const { return hongbaoExpiredLabel_; }
    const std::shared_ptr<ui::View>& flipView() const { return flipView_; }

    std::string dumpClassName() const override { return "QVHongBaoPopoverView"; }

private:
    void creatUI();
    void showEnd(const std::string& text);

    std::shared_ptr<ui::View> backgroudView_;
    std::shared_ptr<ui::View> hongbaoContentView_;
    std::shared_ptr<ui::ImageView> hongbaoBgImageView_;
    std::shared_ptr<ui::Label> hongbaoExpiredLabel_;
    std::shared_ptr<ui::Label> hongbaoDescLabel_;
    std::shared_ptr<ui::Label> hongbaoValidTimeLabel_;
    std::shared_ptr<ui::Label> qiangHongbaoValidTimeLabel_;
    std::shared_ptr<ui::Label> qiangHonegbaoDescLabel_;
    std::shared_ptr<ui::Button> qiangBtn_;
    std::shared_ptr<ui::Button> qiangBtn2_;
    std::shared_ptr<ui::View> flipView_;
    std::shared_ptr<ui::Button> hongbaoDetailBtn_;
    std::shared_ptr<ui::Button> hongbaoCloseBtn_;
    std::shared_ptr<base::Timer> timer_;
    bool isGrabing_ = false;
    bool isGrabOver_ = false;
};
