#pragma once

// A small dark speech bubble whose arrow points at a view or rectangle,
// holding any content view. It goes above the target when there is room and
// below it otherwise, keeps the arrow on the target's centre (at least 38
// points from the bubble's sides), grows in from the arrow's tip and shrinks
// away. At most one guide bubble shows in the whole process; the flag clears
// when the bubble is dismissed or destroyed.
//
// Type 0 sits on a faint backdrop over the container: a tap anywhere, or a
// swipe outside the bubble, dismisses it (a tap on the target's rectangle
// also posts "PopViewClickFromRectNotification"), and so does any screen of
// the app going away. Type 1 is inserted right above a given sibling, without
// backdrop, and only code dismisses it. Main thread.

#include <cstdint>
#include <memory>

#include "platform/base/ObserverToken.h"
#include "platform/ui/View.h"

namespace ui {
class GestureRecognizer;
class ImageView;
}

inline constexpr const char* kPopViewClickFromRectNotification = "PopViewClickFromRectNotification";

class QVSponsorGuidePopView : public ui::View {
public:
    static constexpr double kMargin = 18;
    static constexpr double kCornerRadius = 2.5;
    static constexpr double kArrowHalfWidth = 6;
    static constexpr double kArrowHeight = 7;
    static constexpr double kArrowClamp = 38;

    static std::shared_ptr<QVSponsorGuidePopView> initWithContentView(const std::shared_ptr<ui::View>& content,
                                                                      std::int64_t type = 0);
    explicit QVSponsorGuidePopView(std::int64_t type);
    ~QVSponsorGuidePopView() override;

    // Whether some guide bubble shows anywhere in the process.
    static bool isAnyGuideShown();

    std::int64_t type() const { return type_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    void setContentView(const std::shared_ptr<ui::View>& content);
    const std::shared_ptr<ui::ImageView>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    std::shared_ptr<ui::View> fromView() const { return fromView_.lock(); }
    const gfx::Rect& fromRect() const { return fromRect_; }
    std::uint64_t arrowDirection() const { return arrowDirection_; }
    double arrowOrigin() const { return arrowOrigin_; }
    gfx::Color popoverColor() const { return popoverColor_; }
    void setPopoverColor(const gfx::Color& color) { popoverColor_ = color; }
    bool popoverVisiable() const { return popoverVisiable_; }
    bool shrinkEffectEnabled() const { return shrinkEffectEnabled_; }
    void setShrinkEffectEnabled(bool enabled) { shrinkEffectEnabled_ = enabled; }

    // In the view's window, pointing at its bounds.
    void popFromView(const std::shared_ptr<ui::View>& view);
    // In `container`, pointing at the view; type 1 goes right above `sibling`.
    void popFromView(const std::shared_ptr<ui::View>& view, const std::shared_ptr<ui::View>& container,
                     const std::shared_ptr<ui::View>& sibling);
    void popFromRect(const gfx::Rect& rect, const std::shared_ptr<ui::View>& container, bool animated);
    void dismiss() { dismissWithAnimated(true); }
    void dismissWithAnimated(bool animated);
    void dismissFromNotification();
    void gestureAction(ui::GestureRecognizer& recognizer, bool isSwipe);
    void removeViews();

    void preparePopFromRect(const gfx::Rect& rect, const std::shared_ptr<ui::View>& container);
    static std::shared_ptr<gfx::Image> backgroundWithSize(gfx::Size size, double arrowOrigin, bool isTop, double alpha);
    std::string dumpClassName() const override { return "QVSponsorGuidePopView"; }

private:
    void build();
    void releaseFlag();

    std::int64_t type_ = 0;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::ImageView> backgroundView_;
    std::shared_ptr<ui::View> backView_;
    std::weak_ptr<ui::View> aboveView_;
    std::weak_ptr<ui::View> fromView_;
    gfx::Rect fromRect_;
    std::uint64_t arrowDirection_ = 0;
    double arrowOrigin_ = 0;
    gfx::Color popoverColor_ = gfx::Color::whiteColor();
    bool popoverVisiable_ = false;
    bool shrinkEffectEnabled_ = false;
    bool holdsFlag_ = false;
    base::ObserverToken dismissObserver_;
};
