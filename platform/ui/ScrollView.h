#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/base/TimePoint.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/ui/ScrollPhysics.h"
#include "platform/ui/View.h"

namespace base {
class DisplayLink;
}

namespace ui {

class GestureRecognizer;
class PanGestureRecognizer;
class PinchGestureRecognizer;
class ScrollView;
class ScrollViewPanRecognizer;
class ScrollViewDelayRecognizer;

// What a scroll view tells its delegate, in the phone's order. For a fling:
// willBeginDragging, didScroll..., willEndDragging (velocity in points per
// millisecond; the target offset may be changed), didEndDragging(decelerate),
// willBeginDecelerating, didScroll..., didEndDecelerating.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate();
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewWillEndDragging(ScrollView&, gfx::Point /*velocity*/, gfx::Point& /*targetContentOffset*/) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*decelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView&) {}
    // The view that pinching scales; none: the scroll view does not zoom.
    virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewWillBeginZooming(ScrollView&, View* /*view*/) {}
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewDidEndZooming(ScrollView&, View* /*view*/, double /*scale*/) {}
};

enum class ScrollViewKeyboardDismissMode { None, OnDrag, Interactive };
enum class ScrollViewIndicatorStyle { Default, Black, White };

// A view whose bounds origin (the content offset) moves under the finger, with
// the phone's physics: 1:1 dragging, rubber-banding past the edges, friction
// after a fling (normal or fast), a bounce back to the edge, paging, a
// directional lock, pinch zoom with scale limits. The run loop runs in the
// Tracking mode from the moment a finger touches down until the content
// comes to rest.
//
// Touches in the content: with delaysContentTouches the content gets a touch
// only when it has not turned into a drag within 150 ms (or ended); a drag
// that starts later cancels the content's touch if canCancelContentTouches and
// touchesShouldCancelInContentView() agree (by default, every view but a control).
class ScrollView : public View {
public:
    static constexpr double kContentTouchDelay = 0.15;  // seconds
    static constexpr double kNormalDecelerationRate = ScrollAxisMotion::kNormalDecelerationRate;
    static constexpr double kFastDecelerationRate = ScrollAxisMotion::kFastDecelerationRate;

    static std::shared_ptr<ScrollView> create(const gfx::Rect& frame = {});
    explicit ScrollView(const gfx::Rect& frame = {});
    ~ScrollView() override;

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // ---- Content
    gfx::Point contentOffset() const { return bounds().origin; }
    void setContentOffset(gfx::Point offset);
    // Animated: the offset moves there over a short ease, with didScroll each
    // frame and didEndScrollingAnimation at the end.
    void setContentOffset(gfx::Point offset, bool animated);
    gfx::Size contentSize() const { return contentSize_; }
    void setContentSize(gfx::Size size);
    gfx::EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const gfx::EdgeInsets& insets);
    gfx::EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const gfx::EdgeInsets& insets);
    // Scrolls just enough for `rect` (content coordinates) to show.
    void scrollRectToVisible(const gfx::Rect& rect, bool animated);
    // The smallest and largest offsets the content rests at.
    gfx::Point minimumContentOffset() const;
    gfx::Point maximumContentOffset() const;

    // ---- Behaviour
    bool scrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
    bool pagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool paging) { pagingEnabled_ = paging; }
    bool directionalLockEnabled() const { return directionalLockEnabled_; }
    void setDirectionalLockEnabled(bool locked) { directionalLockEnabled_ = locked; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate) { decelerationRate_ = rate; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }
    ScrollViewKeyboardDismissMode keyboardDismissMode() const { return keyboardDismissMode_; }
    void setKeyboardDismissMode(ScrollViewKeyboardDismissMode mode) { keyboardDismissMode_ = mode; }

    // ---- Indicators: thin bars that show while the content moves and fade after.
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows);
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows);
    ScrollViewIndicatorStyle indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(ScrollViewIndicatorStyle style);
    void flashScrollIndicators();
    const std::shared_ptr<View>& verticalScrollIndicator() const { return verticalIndicator_; }
    const std::shared_ptr<View>& horizontalScrollIndicator() const { return horizontalIndicator_; }

    // ---- State
    // A finger is down on the scroll view.
    bool isTracking() const { return tracking_; }
    // The finger has moved the content.
    bool isDragging() const { return dragging_; }
    // The content moves on (or bounces back) after the finger let go.
    bool isDecelerating() const { return decelerating_; }
    bool isZooming() const { return zooming_; }
    bool isZoomBouncing() const { return zoomBouncing_; }

    // ---- Content touches
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool delays) { delaysContentTouches_ = delays; }
    bool canCancelContentTouches() const { return canCancelContentTouches_; }
    void setCanCancelContentTouches(bool cancels) { canCancelContentTouches_ = cancels; }
    // Whether `view` in the content may get these touches at all (default yes).
    virtual bool touchesShouldBegin(const TouchSet& touches, const Event* event, View& view);
    // Whether a drag may take the touch from `view` (default: yes unless it is a control).
    virtual bool touchesShouldCancelInContentView(View& view);

    // ---- Zoom
    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale, bool animated = false);
    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double scale) { minimumZoomScale_ = scale; }
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale) { maximumZoomScale_ = scale; }
    bool bouncesZoom() const { return bouncesZoom_; }
    void setBouncesZoom(bool bounces) { bouncesZoom_ = bounces; }
    // Zooms so that `rect` (in the zooming view's coordinates) fills the view.
    // Animated (in a window): scale and offset move together, and the delegate
    // hears scrollViewDidEndZooming when they arrive.
    void zoomToRect(const gfx::Rect& rect, bool animated);

    // ---- Recognisers
    std::shared_ptr<PanGestureRecognizer> panGestureRecognizer() const;
    // Made once the delegate names a view for zooming.
    std::shared_ptr<PinchGestureRecognizer> pinchGestureRecognizer() const;

    // ---- The status bar tap: the one scroll view of the window that scrolls
    // to top (none if several do) goes back to its top. True when one did.
    static bool scrollToTopInWindow(const View& root);

    // The keyboard (when it comes) listens here: dismiss on a drag, or follow
    // the finger for the interactive mode (touch location in window points).
    struct KeyboardHooks {
        std::function<void(ScrollView&)> dismiss;
        std::function<void(ScrollView&, gfx::Point)> trackTouch;
    };
    static KeyboardHooks& keyboardHooks();

    void layoutSubviews() override;
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

    // ---- Driven by the recognisers (and by tests that move the content directly).
    void trackingBegan();
    void trackingEnded();
    void dragBegan();
    // `translation` since the drag began, in this view's coordinates.
    void dragMoved(gfx::Point translation);
    // `velocity` in points per second, the content's way (opposite to the finger's).
    void dragEnded(gfx::Point fingerVelocity);
    void pinchChanged(double scale, gfx::Point centerInView, bool began);
    void pinchEnded();

    // ---- For subclasses
protected:
    void didAddSubview(const std::shared_ptr<View>& view) override;
    void didMoveToWindow() override;
    // Every change of the offset passes here, after the bounds moved.
    virtual void contentOffsetDidChange();
    // Where a drag that lets go with `velocity` (points per second) should come
    // to rest instead of `target` (asked before the delegate is).
    virtual gfx::Point proposeTargetContentOffset(gfx::Point target, gfx::Point /*velocity*/) { return target; }

private:
    friend class ScrollViewPanRecognizer;
    friend class ScrollViewDelayRecognizer;

    enum class Motion { None, Decelerate, Animate, ZoomBounce, ZoomTo };
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    bool allowsDragAlong(gfx::Point delta) const;
    ScrollRange horizontalRange() const;
    ScrollRange verticalRange() const;
    void setOffsetInternal(gfx::Point offset);
    void ensureRecognizers();
    void startMotion(Motion motion);
    void retargetBounce();
    void stopMotion(bool notify);
    void tick(base::DisplayLink& link);
    void finishMotion();
    void pushTrackingMode();
    void popTrackingMode();
    void updateIndicators();
    void showIndicators();
    void scheduleIndicatorFade();
    gfx::Point pageTarget(gfx::Point velocity) const;
    std::shared_ptr<View> zoomingView();
    void applyZoom(double scale, gfx::Point anchorInView);
    std::shared_ptr<ScrollView> sharedScrollView();

    std::weak_ptr<ScrollViewDelegate> delegate_;
    gfx::Size contentSize_;
    gfx::EdgeInsets contentInset_;
    gfx::EdgeInsets indicatorInsets_;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool pagingEnabled_ = false;
    bool directionalLockEnabled_ = false;
    bool scrollsToTop_ = true;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool delaysContentTouches_ = true;
    bool canCancelContentTouches_ = true;
    bool bouncesZoom_ = true;
    double decelerationRate_ = kNormalDecelerationRate;
    ScrollViewKeyboardDismissMode keyboardDismissMode_ = ScrollViewKeyboardDismissMode::None;
    ScrollViewIndicatorStyle indicatorStyle_ = ScrollViewIndicatorStyle::Default;

    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool zooming_ = false;
    bool zoomBouncing_ = false;
    bool modePushed_ = false;
    bool caughtMotion_ = false;          // the finger came down on moving content
    bool contentTouchDelivered_ = false;  // the content got the finger's touch
    bool indicatorsVisible_ = false;
    std::uint64_t fadeGeneration_ = 0;

    // The drag in progress.
    gfx::Point dragStartOffset_;
    int lockedAxis_ = 0;  // 0 none, 1 horizontal, 2 vertical

    // The motion after the finger lets go, or an animated offset.
    Motion motion_ = Motion::None;
    ScrollAxisMotion motionX_;
    ScrollAxisMotion motionY_;
    gfx::Point animationFrom_;
    gfx::Point animationTo_;
    double animationStart_ = 0;
    double animationDuration_ = 0.3;
    double zoomFrom_ = 1;
    double zoomTo_ = 1;
    gfx::Point zoomAnchor_;
    double lastTick_ = 0;
    std::shared_ptr<base::DisplayLink> link_;

    // Zoom
    double zoomScale_ = 1;
    double minimumZoomScale_ = 1;
    double maximumZoomScale_ = 1;
    double pinchStartScale_ = 1;

    std::shared_ptr<View> verticalIndicator_;
    std::shared_ptr<View> horizontalIndicator_;
    std::shared_ptr<ScrollViewPanRecognizer> pan_;
    std::shared_ptr<ScrollViewDelayRecognizer> delay_;
    std::shared_ptr<PinchGestureRecognizer> pinch_;
};

} // namespace ui
