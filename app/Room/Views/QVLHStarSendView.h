#pragma once

// The live house's free-star button: a star over a ring that fills toward the
// next free star and a red badge with the stars in hand. The room drives the
// count, the ring and the button's state from its star manager and hangs its
// own tap handler on `sendBtn`. Main thread.

#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}
class QVCircleProgressView;

class QVLHStarSendView : public ui::View {
public:
    static constexpr double kBadgeSteps = 0.2;

    static std::shared_ptr<QVLHStarSendView> initWithFrame(const gfx::Rect& frame);
    explicit QVLHStarSendView(const gfx::Rect& frame);

    // No upper limit on the badge's number.
    void setStarCount(std::int64_t count);
    std::int64_t starCount() const { return starCount_; }
    // Clamped to 0...1; animated from where the ring stands (from empty on a fall).
    void setProgress(double progress, double duration);
    double currentDisplayProgress() const;

    const std::shared_ptr<ui::Button>& sendBtn() const { return sendBtn_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<QVCircleProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<ui::ImageView>& starView() const { return starView_; }
    void setStarView(std::shared_ptr<ui::ImageView> view) { starView_ = std::move(view); }
    const std::shared_ptr<ui::View>& maskView() const { return maskView_; }
    void setMaskView(std::shared_ptr<ui::View> view) { maskView_ = std::move(view); }

    std::string dumpClassName() const override { return "QVLHStarSendView"; }

private:
    void build();

    std::shared_ptr<ui::Button> sendBtn_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<QVCircleProgressView> progressView_;
    std::shared_ptr<ui::Label> countLabel_;
    std::int64_t starCount_ = 0;
    std::shared_ptr<ui::ImageView> starView_;
    std::shared_ptr<ui::View> maskView_;
};
