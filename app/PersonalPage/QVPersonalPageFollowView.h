#pragma once

// The bar along the bottom of another user's personal page: one wide button
// that shows whether the viewer follows the subject and reports taps. It keeps
// no follow logic of its own. Main thread.

#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
}

class QVPersonalPageFollowView : public ui::View {
public:
    static constexpr double kHeight = 50;

    // White, the button centred (width − 40 × 37), a 1-point line on top.
    static std::shared_ptr<QVPersonalPageFollowView> initWithFrame(const gfx::Rect& frame);
    QVPersonalPageFollowView();

    bool isFollow() const { return isFollow_; }
    // Restyles the button every time, also for the same value.
    void setIsFollow(bool follow);
    // Run on each tap of the button.
    std::function<void()> followDidClickBlock;
    void didClickFollowBtn();

    const std::shared_ptr<ui::Button>& followBtn() const { return followBtn_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

    void layoutSubviews() override;

private:
    void loadElements();

    bool isFollow_ = false;
    std::shared_ptr<ui::Button> followBtn_;
    std::shared_ptr<ui::View> lineView_;
};
