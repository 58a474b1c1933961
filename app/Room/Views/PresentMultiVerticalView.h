#pragma once

// The portrait gift panel of a multi-anchor live house: page 0 lists the
// anchors (a gift needs a recipient) and the gift sections follow. It adds
// the recipient's avatar at the left end of the send bar, a yellow focus
// frame on whichever of avatar, gift image and count box is being worked on,
// taps on the avatar and the gift image that switch pages, and a guide
// bubble asking the viewer to choose an anchor. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Room/Views/PresentVerticalView.h"

namespace ui {
class ShapeView;
}
class QVSponsorGuidePopView;

class PresentMultiVerticalView : public PresentVerticalView {
public:
    static constexpr double kGuideDelay = 0.26;
    static constexpr const char* kChooseAnchorGuide = "要将礼物送给哪位艺人？同时只能送给一位艺人";
    static constexpr const char* kOtherAnchorGuide = "点击可选择其他艺人";

    static std::shared_ptr<PresentMultiVerticalView> initWithFrame(const gfx::Rect& frame,
                                                                   std::weak_ptr<PresentVerticalViewDelegate> delegate,
                                                                   bool canMultiPresent);
    using PresentVerticalView::PresentVerticalView;

    void handleAvatarTap();
    void handlePresentTap();
    void forcusTextField(bool focus) override;
    void clearFocus();
    void setCurrentFocus();
    void hideMultiPopType(std::int64_t type) override;
    void showFloatTooBar(std::function<void()> completion) override;
    void hideFloatToolBar(std::function<void()> unused) override;
    void showPopMultiGuide(const std::string& text);
    void dismissGuide();

    bool isFirstShow() const { return isFirstShow_; }
    const std::shared_ptr<ui::View>& forcusView() const { return forcusView_; }
    const std::shared_ptr<QVSponsorGuidePopView>& guidePop() const { return guidePop_; }
    const std::shared_ptr<ui::View>& avatarHolder() const { return avatarHolder_; }
    const std::shared_ptr<ui::View>& giftHolder() const { return giftHolder_; }
    std::string dumpClassName() const override { return "PresentMultiVerticalView"; }

protected:
    void build() override;

private:
    // Case A (opened normally) and case B (opened for one anchor).
    void askForGuide();
    void setFocusOn(const std::shared_ptr<ui::View>& view);

    std::shared_ptr<ui::View> forcusView_;
    bool isFirstShow_ = true;
    std::shared_ptr<QVSponsorGuidePopView> guidePop_;
    std::shared_ptr<ui::View> avatarHolder_;
    std::shared_ptr<ui::View> giftHolder_;
    std::shared_ptr<ui::ShapeView> separator_;
    std::uint64_t guideGeneration_ = 0;
};
