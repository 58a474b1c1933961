#pragma once

// The phone room's star control: a star in a yellow ring that fills toward
// the next free star, a red badge with the stars in hand ("99+" past 99), a
// pop-out row of 1/10/50 buttons that springs up from it in a layer of the
// first window, and the +N picture that floats up after a send. It knows
// nothing of accrual; taps go out through `sendStarWithCount`. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}
class QVCircleProgressView;

class RMStarSendView : public ui::View {
public:
    static constexpr double kDefaultSide = 44;
    static constexpr double kRingSide = 33;
    static constexpr double kPopStep = 43;

    static std::shared_ptr<RMStarSendView> initWithFrame(const gfx::Rect& frame);
    explicit RMStarSendView(const gfx::Rect& frame);
    ~RMStarSendView() override;

    std::function<void(std::uint64_t count)> sendStarWithCount;

    std::int64_t starCount() const { return starCount_; }
    void setStarCount(std::int64_t count);
    void setStarCount(std::int64_t count, bool animated);
    double progress() const { return progress_; }
    void setProgress(double progress);
    void setProgress(double progress, double duration);
    double progressOnScreen() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool showing() const { return showing_; }
    void setShowing(bool showing);
    // Floats "star_additional_<count>" up over the star; nothing without that picture.
    void playAnimation(std::uint64_t count);

    const std::shared_ptr<ui::View>& buttonContainer() const { return buttonContainer_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<QVCircleProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::View>& windowViewContainer();
    const std::vector<std::shared_ptr<ui::Button>>& popButtons();

    std::string dumpClassName() const override { return "RMStarSendView"; }

protected:
    virtual void build();

private:
    void buttonTapped(std::uint64_t count);
    void open();
    void close();
    std::shared_ptr<RMStarSendView> sharedStar();

    std::int64_t starCount_ = 0;
    double progress_ = 0;
    bool enabled_ = false;
    bool showing_ = false;
    std::shared_ptr<ui::View> buttonContainer_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Label> countLabel_;
    std::shared_ptr<QVCircleProgressView> progressView_;
    std::shared_ptr<ui::View> windowViewContainer_;
    std::vector<std::shared_ptr<ui::Button>> popButtons_;
};
