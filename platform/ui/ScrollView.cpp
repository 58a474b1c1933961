#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <spdlog/spdlog.h>

#include "platform/base/Clock.h"
#include "platform/base/DisplayLink.h"
#include "platform/base/RunLoop.h"
#include "platform/base/RunLoopCore.h"
#include "platform/ui/AnimationEngine.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScrollViewRecognizers.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

constexpr double kIndicatorThickness = 2.5;
constexpr double kIndicatorMargin = 3;
constexpr double kIndicatorMinimumLength = 36;
constexpr double kIndicatorSquashedLength = 7;
// A page turns when the finger leaves faster than this (points per second).
constexpr double kPageFlickSpeed = 300;

double secondsSinceEpoch(base::TimePoint time) { return std::chrono::duration<double>(time.time_since_epoch()).count(); }
double nowSeconds() { return secondsSinceEpoch(base::Clock::now()); }

// A NaN offset would stay for good: every later drag and fling computes from it.
bool refusesContentOffset(gfx::Point offset) {
    if (std::isfinite(offset.x) && std::isfinite(offset.y)) return false;
    spdlog::warn("scroll view: refused the content offset ({}, {})", offset.x, offset.y);
    return true;
}

// A NaN size or inset would stop scrolling for good (every range computed
// from it is empty): refused like the offsets.
bool refusesContentSize(gfx::Size size) {
    if (std::isfinite(size.width) && std::isfinite(size.height)) return false;
    spdlog::warn("scroll view: refused the content size ({}, {})", size.width, size.height);
    return true;
}

bool refusesContentInset(const gfx::EdgeInsets& insets) {
    if (std::isfinite(insets.top) && std::isfinite(insets.left) && std::isfinite(insets.bottom) &&
        std::isfinite(insets.right))
        return false;
    spdlog::warn("scroll view: refused the content inset ({}, {}, {}, {})", insets.top, insets.left, insets.bottom,
                 insets.right);
    return true;
}

double easeInOut(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
}

void collectScrollViews(const View& view, std::vector<std::shared_ptr<ScrollView>>& found) {
    for (const auto& subview : view.subviews()) {
        if (subview->hidden() || subview->alpha() < 0.01) continue;
        if (auto scroll = std::dynamic_pointer_cast<ScrollView>(subview); scroll && scroll->scrollsToTop())
            found.push_back(scroll);
        collectScrollViews(*subview, found);
    }
}

} // namespace

ScrollViewDelegate::~ScrollViewDelegate() = default;

std::shared_ptr<ScrollView> ScrollView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<ScrollView>(frame);
    view->ensureRecognizers();
    return view;
}

ScrollView::ScrollView(const gfx::Rect& frame) : View(frame) { setClipsToBounds(true); }

ScrollView::~ScrollView() {
    base::RunLoop::main().cancelPerforms(this);
    if (motion_ != Motion::None) AnimationEngine::shared().motionEnded();
    if (link_) link_->invalidate();
    popTrackingMode();
}

std::shared_ptr<ScrollView> ScrollView::sharedScrollView() {
    return std::static_pointer_cast<ScrollView>(self());
}

ScrollView::KeyboardHooks& ScrollView::keyboardHooks() {
    static KeyboardHooks hooks;
    return hooks;
}

// ---- Content

gfx::Point ScrollView::minimumContentOffset() const {
    return {horizontalRange().minimum, verticalRange().minimum};
}

gfx::Point ScrollView::maximumContentOffset() const {
    return {horizontalRange().maximum, verticalRange().maximum};
}

ScrollRange ScrollView::horizontalRange() const {
    double minimum = -contentInset_.left;
    double maximum = contentSize_.width + contentInset_.right - bounds().size.width;
    return {minimum, std::max(minimum, maximum)};
}

ScrollRange ScrollView::verticalRange() const {
    double minimum = -contentInset_.top;
    double maximum = contentSize_.height + contentInset_.bottom - bounds().size.height;
    return {minimum, std::max(minimum, maximum)};
}

bool ScrollView::canScrollHorizontally() const {
    return scrollEnabled_ &&
           (contentSize_.width + contentInset_.horizontal() > bounds().size.width || alwaysBounceHorizontal_);
}

bool ScrollView::canScrollVertically() const {
    return scrollEnabled_ &&
           (contentSize_.height + contentInset_.vertical() > bounds().size.height || alwaysBounceVertical_);
}

void ScrollView::setContentOffset(gfx::Point offset) {
    if (refusesContentOffset(offset)) return;
    if (motion_ == Motion::Animate) stopMotion(false);
    setOffsetInternal(offset);
}

void ScrollView::setContentOffset(gfx::Point offset, bool animated) {
    if (refusesContentOffset(offset)) return;
    if (!animated || !window()) {
        setContentOffset(offset);
        return;
    }
    stopMotion(false);
    if (offset == contentOffset()) return;
    animationFrom_ = contentOffset();
    animationTo_ = offset;
    animationStart_ = nowSeconds();
    animationDuration_ = 0.3;
    startMotion(Motion::Animate);
}

void ScrollView::setOffsetInternal(gfx::Point offset) {
    gfx::Rect b = bounds();
    if (b.origin == offset) return;
    if (View::areAnimationsEnabledHere())
        View::performWithoutAnimation([&] { setBounds({offset, b.size}); });
    else
        setBounds({offset, b.size});
    setNeedsLayout();
    contentOffsetDidChange();
    updateIndicators();
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void ScrollView::contentOffsetDidChange() {}

void ScrollView::setContentSize(gfx::Size size) {
    if (refusesContentSize(size) || size == contentSize_) return;
    contentSize_ = size;
    setNeedsLayout();
    updateIndicators();
}

void ScrollView::setContentInset(const gfx::EdgeInsets& insets) {
    if (refusesContentInset(insets) || insets == contentInset_) return;
    contentInset_ = insets;
    setNeedsLayout();
    updateIndicators();
    if (motion_ == Motion::Decelerate) retargetBounce();
}

// Content bouncing back to an edge goes to where the edge is now (a pull-to-
// refresh header widens the inset while the list springs back), or stops
// where it is once the edge has come out to meet it.
void ScrollView::retargetBounce() {
    auto retarget = [](ScrollAxisMotion& motion, const ScrollRange& range) {
        if (!motion.isBouncing()) return;
        const double offset = motion.offset();
        if (range.contains(offset)) {
            motion = ScrollAxisMotion::atRest(offset);
            return;
        }
        const double edge = range.clamp(offset);
        if (edge != motion.target())
            motion = ScrollAxisMotion::springing(offset, motion.velocity(), edge, ScrollAxisMotion::kBounceStiffness);
    };
    retarget(motionX_, horizontalRange());
    retarget(motionY_, verticalRange());
}

void ScrollView::setScrollIndicatorInsets(const gfx::EdgeInsets& insets) {
    indicatorInsets_ = insets;
    updateIndicators();
}

void ScrollView::scrollRectToVisible(const gfx::Rect& rect, bool animated) {
    gfx::Rect visible = bounds();
    gfx::Point offset = visible.origin;
    if (rect.maxX() > visible.maxX()) offset.x = rect.maxX() - visible.size.width;
    if (rect.minX() < offset.x) offset.x = rect.minX();
    if (rect.maxY() > visible.maxY()) offset.y = rect.maxY() - visible.size.height;
    if (rect.minY() < offset.y) offset.y = rect.minY();
    offset = {horizontalRange().clamp(offset.x), verticalRange().clamp(offset.y)};
    setContentOffset(offset, animated);
}

void ScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    if (pan_) pan_->setEnabled(enabled);
}

// ---- Indicators

void ScrollView::setShowsVerticalScrollIndicator(bool shows) {
    showsVertical_ = shows;
    if (verticalIndicator_) verticalIndicator_->setHidden(!shows);
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows) {
    showsHorizontal_ = shows;
    if (horizontalIndicator_) horizontalIndicator_->setHidden(!shows);
}

void ScrollView::setIndicatorStyle(ScrollViewIndicatorStyle style) {
    indicatorStyle_ = style;
    gfx::Color color = style == ScrollViewIndicatorStyle::White ? gfx::Color(1, 1, 1, 0.6) : gfx::Color(0, 0, 0, 0.35);
    if (verticalIndicator_) verticalIndicator_->setBackgroundColor(color);
    if (horizontalIndicator_) horizontalIndicator_->setBackgroundColor(color);
}

void ScrollView::flashScrollIndicators() {
    showIndicators();
    scheduleIndicatorFade();
}

void ScrollView::showIndicators() {
    if (!verticalIndicator_) {
        for (auto* indicator : {&verticalIndicator_, &horizontalIndicator_}) {
            *indicator = View::create();
            (*indicator)->setUserInteractionEnabled(false);
            (*indicator)->setCornerRadius(kIndicatorThickness / 2);
            (*indicator)->setZPosition(1e6);  // above the content whatever is added later
            (*indicator)->setAlpha(0);
            addSubview(*indicator);
        }
        verticalIndicator_->setHidden(!showsVertical_);
        horizontalIndicator_->setHidden(!showsHorizontal_);
        setIndicatorStyle(indicatorStyle_);
    }
    ++fadeGeneration_;
    if (indicatorsVisible_) return;
    indicatorsVisible_ = true;
    View::performWithoutAnimation([&] {
        for (auto* indicator : {verticalIndicator_.get(), horizontalIndicator_.get()}) {
            indicator->removeAllAnimations();
            indicator->setAlpha(1);
        }
    });
    updateIndicators();
}

void ScrollView::scheduleIndicatorFade() {
    if (!indicatorsVisible_) return;
    std::uint64_t generation = ++fadeGeneration_;
    std::weak_ptr<ScrollView> weakSelf = sharedScrollView();
    base::RunLoop::main().performAfter(
        this, std::chrono::milliseconds(250),
        [weakSelf, generation] {
            auto self = weakSelf.lock();
            if (!self || self->fadeGeneration_ != generation || self->tracking_ || self->motion_ != Motion::None)
                return;
            self->indicatorsVisible_ = false;
            auto vertical = self->verticalIndicator_;
            auto horizontal = self->horizontalIndicator_;
            View::animate(0.3, [vertical, horizontal] {
                vertical->setAlpha(0);
                horizontal->setAlpha(0);
            });
        },
        base::RunLoopMode::Common);
}

void ScrollView::updateIndicators() {
    if (!indicatorsVisible_ || !verticalIndicator_) return;
    gfx::Rect b = bounds();
    gfx::Point offset = b.origin;
    View::performWithoutAnimation([&] {
        // Vertical
        ScrollRange range = verticalRange();
        double content = contentSize_.height + contentInset_.vertical();
        bool shows = showsVertical_ && content > b.size.height;
        verticalIndicator_->setHidden(!shows);
        if (shows) {
            double track = b.size.height - indicatorInsets_.vertical() - 2 * kIndicatorMargin;
            double length = std::max(kIndicatorMinimumLength, track * b.size.height / content);
            double over = offset.y < range.minimum ? range.minimum - offset.y
                          : offset.y > range.maximum ? offset.y - range.maximum : 0;
            length = std::max(kIndicatorSquashedLength, length - over);
            double span = range.maximum - range.minimum;
            double progress = span > 0 ? std::clamp((offset.y - range.minimum) / span, 0.0, 1.0) : 0;
            double y = offset.y + indicatorInsets_.top + kIndicatorMargin + progress * (track - length);
            double x = offset.x + b.size.width - indicatorInsets_.right - kIndicatorMargin - kIndicatorThickness;
            verticalIndicator_->setFrame({x, y, kIndicatorThickness, length});
        }
        // Horizontal
        range = horizontalRange();
        content = contentSize_.width + contentInset_.horizontal();
        shows = showsHorizontal_ && content > b.size.width;
        horizontalIndicator_->setHidden(!shows);
        if (shows) {
            double track = b.size.width - indicatorInsets_.horizontal() - 2 * kIndicatorMargin;
            double length = std::max(kIndicatorMinimumLength, track * b.size.width / content);
            double over = offset.x < range.minimum ? range.minimum - offset.x
                          : offset.x > range.maximum ? offset.x - range.maximum : 0;
            length = std::max(kIndicatorSquashedLength, length - over);
            double span = range.maximum - range.minimum;
            double progress = span > 0 ? std::clamp((offset.x - range.minimum) / span, 0.0, 1.0) : 0;
            double x = offset.x + indicatorInsets_.left + kIndicatorMargin + progress * (track - length);
            double y = offset.y + b.size.height - indicatorInsets_.bottom - kIndicatorMargin - kIndicatorThickness;
            horizontalIndicator_->setFrame({x, y, length, kIndicatorThickness});
        }
    });
}

void ScrollView::layoutSubviews() { updateIndicators(); }

void ScrollView::didAddSubview(const std::shared_ptr<View>&) {}

void ScrollView::didMoveToWindow() {
    ensureRecognizers();
    if (!window()) {
        stopMotion(false);
        tracking_ = dragging_ = false;
        popTrackingMode();
    }
}

// ---- The run loop's tracking mode

void ScrollView::pushTrackingMode() {
    if (modePushed_) return;
    modePushed_ = true;
    base::RunLoop::main().core().pushMode(base::RunLoopMode::Tracking);
}

void ScrollView::popTrackingMode() {
    if (!modePushed_) return;
    modePushed_ = false;
    base::RunLoop::main().core().popMode(base::RunLoopMode::Tracking);
}

// ---- Touches and drags

bool ScrollView::touchesShouldBegin(const TouchSet&, const Event*, View&) { return true; }

bool ScrollView::touchesShouldCancelInContentView(View& view) { return dynamic_cast<Control*>(&view) == nullptr; }

void ScrollView::trackingBegan() {
    tracking_ = true;
    caughtMotion_ = motion_ == Motion::Decelerate || motion_ == Motion::Animate;
    // A finger on moving content stops it where it is.
    if (motion_ == Motion::Decelerate || motion_ == Motion::Animate) stopMotion(false);
    pushTrackingMode();
}

void ScrollView::trackingEnded() {
    tracking_ = false;
    caughtMotion_ = false;
    if (motion_ == Motion::None && !dragging_) {
        popTrackingMode();
        scheduleIndicatorFade();
    }
}

void ScrollView::dragBegan() {
    stopMotion(false);
    tracking_ = true;
    pushTrackingMode();
    // Caught past an edge, the drag goes on from where the rubber band holds the content.
    gfx::Point offset = contentOffset();
    gfx::Size size = bounds().size;
    dragStartOffset_ = bounces_ ? gfx::Point{unbandedOffset(offset.x, horizontalRange(), size.width),
                                             unbandedOffset(offset.y, verticalRange(), size.height)}
                                : offset;
    lockedAxis_ = 0;
    dragging_ = true;
    showIndicators();
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
    if (keyboardDismissMode_ == ScrollViewKeyboardDismissMode::OnDrag && keyboardHooks().dismiss)
        keyboardHooks().dismiss(*this);
}

void ScrollView::dragMoved(gfx::Point translation) {
    if (!dragging_) return;
    bool horizontal = canScrollHorizontally();
    bool vertical = canScrollVertically();
    if (directionalLockEnabled_ && lockedAxis_ == 0 && horizontal && vertical &&
        std::hypot(translation.x, translation.y) >= 3) {
        double ax = std::abs(translation.x);
        double ay = std::abs(translation.y);
        // Within about 25 degrees of an axis the drag keeps to it.
        if (ax > ay * 2.2)
            lockedAxis_ = 1;
        else if (ay > ax * 2.2)
            lockedAxis_ = 2;
        else
            lockedAxis_ = 3;  // diagonal: free
    }
    if (lockedAxis_ == 1) vertical = false;
    if (lockedAxis_ == 2) horizontal = false;
    gfx::Point offset = contentOffset();
    gfx::Size size = bounds().size;
    if (horizontal) {
        double proposed = dragStartOffset_.x - translation.x;
        offset.x = bounces_ ? rubberBandedOffset(proposed, horizontalRange(), size.width)
                            : horizontalRange().clamp(proposed);
    }
    if (vertical) {
        double proposed = dragStartOffset_.y - translation.y;
        offset.y = bounces_ ? rubberBandedOffset(proposed, verticalRange(), size.height)
                            : verticalRange().clamp(proposed);
    }
    setOffsetInternal(offset);
    if (keyboardDismissMode_ == ScrollViewKeyboardDismissMode::Interactive && keyboardHooks().trackTouch && pan_)
        keyboardHooks().trackTouch(*this, pan_->locationInView(nullptr));
}

gfx::Point ScrollView::pageTarget(gfx::Point velocity) const {
    gfx::Size page = bounds().size;
    gfx::Point offset = contentOffset();
    auto axis = [](double offset, double start, double speed, double pageLength, const ScrollRange& range) {
        if (pageLength <= 0) return range.clamp(offset);
        double startPage = std::round(start / pageLength);
        double position = offset / pageLength;
        double index = std::round(position);
        if (speed > kPageFlickSpeed) index = std::ceil(position - 1e-9);
        if (speed < -kPageFlickSpeed) index = std::floor(position + 1e-9);
        index = std::clamp(index, startPage - 1, startPage + 1);
        return range.clamp(index * pageLength);
    };
    return {axis(offset.x, dragStartOffset_.x, velocity.x, page.width, horizontalRange()),
            axis(offset.y, dragStartOffset_.y, velocity.y, page.height, verticalRange())};
}

void ScrollView::dragEnded(gfx::Point fingerVelocity) {
    if (!dragging_) {
        trackingEnded();
        return;
    }
    bool horizontal = canScrollHorizontally() && lockedAxis_ != 2;
    bool vertical = canScrollVertically() && lockedAxis_ != 1;
    gfx::Point velocity{horizontal ? -fingerVelocity.x : 0, vertical ? -fingerVelocity.y : 0};
    gfx::Point offset = contentOffset();
    ScrollRange xRange = horizontalRange();
    ScrollRange yRange = verticalRange();
    gfx::Point target;
    if (pagingEnabled_) {
        target = pageTarget(velocity);
    } else {
        auto rest = [&](double at, double speed, const ScrollRange& range) {
            if (!range.contains(at)) return range.clamp(at);
            return range.clamp(ScrollAxisMotion::restingOffset(at, speed, decelerationRate_));
        };
        target = {rest(offset.x, velocity.x, xRange), rest(offset.y, velocity.y, yRange)};
    }
    tracking_ = false;
    gfx::Point proposed = target;
    if (!pagingEnabled_) {
        gfx::Point wanted = proposeTargetContentOffset(target, velocity);
        target = {xRange.clamp(wanted.x), yRange.clamp(wanted.y)};
    }
    if (auto d = delegate()) d->scrollViewWillEndDragging(*this, velocity * 0.001, target);
    bool adjusted = proposed != target;
    bool moving = std::abs(velocity.x) > ScrollAxisMotion::kStopSpeed ||
                  std::abs(velocity.y) > ScrollAxisMotion::kStopSpeed;
    bool decelerate = target != offset && (moving || pagingEnabled_ || adjusted || !xRange.contains(offset.x) ||
                                           !yRange.contains(offset.y));
    dragging_ = false;
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, decelerate);
    if (!decelerate) {
        trackingEnded();
        return;
    }
    // The delegate may have moved the edges (a refresh header holding the list open).
    xRange = horizontalRange();
    yRange = verticalRange();
    if (pagingEnabled_ || adjusted) {
        double stiffness = pagingEnabled_ ? ScrollAxisMotion::kPagingStiffness : ScrollAxisMotion::kBounceStiffness;
        motionX_ = ScrollAxisMotion::springing(offset.x, velocity.x, target.x, stiffness);
        motionY_ = ScrollAxisMotion::springing(offset.y, velocity.y, target.y, stiffness);
    } else {
        motionX_ = ScrollAxisMotion::decelerating(offset.x, velocity.x, decelerationRate_, xRange, bounces_);
        motionY_ = ScrollAxisMotion::decelerating(offset.y, velocity.y, decelerationRate_, yRange, bounces_);
    }
    decelerating_ = true;
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    if (decelerating_) startMotion(Motion::Decelerate);
}

// ---- Motion on the display link

void ScrollView::startMotion(Motion motion) {
    if (motion_ == Motion::None) AnimationEngine::shared().motionBegan();
    motion_ = motion;
    lastTick_ = nowSeconds();
    if (motion == Motion::Decelerate || motion == Motion::Animate) showIndicators();
    if (!link_) {
        link_ = base::DisplayLink::create(sharedScrollView(), &ScrollView::tick);
        link_->add(base::RunLoop::main(), base::RunLoopMode::Default);
        link_->add(base::RunLoop::main(), base::RunLoopMode::Tracking);
    }
    // The content keeps the run loop in tracking until it rests.
    if (motion == Motion::Decelerate) pushTrackingMode();
}

void ScrollView::stopMotion(bool notify) {
    if (motion_ == Motion::None) return;
    if (notify) {
        finishMotion();
        return;
    }
    motion_ = Motion::None;
    AnimationEngine::shared().motionEnded();
    decelerating_ = false;
    zoomBouncing_ = false;
    if (link_) {
        link_->invalidate();
        link_.reset();
    }
}

void ScrollView::tick(base::DisplayLink&) {
    double now = nowSeconds();
    double dt = now - lastTick_;
    lastTick_ = now;
    switch (motion_) {
    case Motion::None: stopMotion(false); return;
    case Motion::Decelerate: {
        motionX_.advance(dt);
        motionY_.advance(dt);
        setOffsetInternal({motionX_.offset(), motionY_.offset()});
        if (!motionX_.isMoving() && !motionY_.isMoving()) finishMotion();
        return;
    }
    case Motion::Animate: {
        double t = animationDuration_ > 0 ? (now - animationStart_) / animationDuration_ : 1;
        double e = easeInOut(t);
        setOffsetInternal({animationFrom_.x + (animationTo_.x - animationFrom_.x) * e,
                           animationFrom_.y + (animationTo_.y - animationFrom_.y) * e});
        if (t >= 1) finishMotion();
        return;
    }
    case Motion::ZoomTo: {
        double t = animationDuration_ > 0 ? (now - animationStart_) / animationDuration_ : 1;
        double e = easeInOut(t);
        applyZoom(zoomFrom_ + (zoomTo_ - zoomFrom_) * e, bounds().center());
        setOffsetInternal({animationFrom_.x + (animationTo_.x - animationFrom_.x) * e,
                           animationFrom_.y + (animationTo_.y - animationFrom_.y) * e});
        if (t >= 1) finishMotion();
        return;
    }
    case Motion::ZoomBounce: {
        double t = animationDuration_ > 0 ? (now - animationStart_) / animationDuration_ : 1;
        double e = easeInOut(t);
        applyZoom(zoomFrom_ + (zoomTo_ - zoomFrom_) * e, zoomAnchor_);
        if (t >= 1) {
            gfx::Point offset = contentOffset();
            setOffsetInternal({horizontalRange().clamp(offset.x), verticalRange().clamp(offset.y)});
            finishMotion();
        }
        return;
    }
    }
}

void ScrollView::finishMotion() {
    Motion finished = motion_;
    motion_ = Motion::None;
    if (finished != Motion::None) AnimationEngine::shared().motionEnded();
    if (link_) {
        link_->invalidate();
        link_.reset();
    }
    if (!tracking_) popTrackingMode();
    scheduleIndicatorFade();
    auto d = delegate();
    switch (finished) {
    case Motion::Decelerate:
        decelerating_ = false;
        if (d) d->scrollViewDidEndDecelerating(*this);
        break;
    case Motion::Animate:
        if (d) d->scrollViewDidEndScrollingAnimation(*this);
        break;
    case Motion::ZoomBounce:
        zoomBouncing_ = false;
        if (d) d->scrollViewDidEndZooming(*this, zoomingView().get(), zoomScale_);
        break;
    case Motion::ZoomTo:
        if (d) d->scrollViewDidEndZooming(*this, zoomingView().get(), zoomScale_);
        break;
    case Motion::None: break;
    }
}

// ---- Scroll to top

bool ScrollView::scrollToTopInWindow(const View& root) {
    std::vector<std::shared_ptr<ScrollView>> found;
    collectScrollViews(root, found);
    if (found.size() != 1) return false;
    auto scroll = found.front();
    auto d = scroll->delegate();
    if (d && !d->scrollViewShouldScrollToTop(*scroll)) return false;
    scroll->setContentOffset({scroll->contentOffset().x, -scroll->contentInset().top}, true);
    if (d) d->scrollViewDidScrollToTop(*scroll);
    return true;
}

// ---- Zoom

std::shared_ptr<View> ScrollView::zoomingView() {
    auto d = delegate();
    return d ? d->viewForZoomingInScrollView(*this) : nullptr;
}

void ScrollView::applyZoom(double scale, gfx::Point anchorInView) {
    auto view = zoomingView();
    if (!view || !(scale > 0) || !std::isfinite(scale)) return;
    gfx::Point offset = contentOffset();
    gfx::Point onScreen = anchorInView - offset;
    gfx::Point unscaled{anchorInView.x / zoomScale_, anchorInView.y / zoomScale_};
    gfx::Size size = view->bounds().size;
    View::performWithoutAnimation([&] {
        view->setTransform(gfx::AffineTransform::scale(scale, scale));
        view->setCenter({size.width * scale / 2, size.height * scale / 2});
    });
    zoomScale_ = scale;
    contentSize_ = {size.width * scale, size.height * scale};
    setOffsetInternal({unscaled.x * scale - onScreen.x, unscaled.y * scale - onScreen.y});
    if (auto d = delegate()) d->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(double scale, bool animated) {
    scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
    gfx::Rect b = bounds();
    gfx::Point anchor = b.center();
    if (!animated || !window()) {
        applyZoom(scale, anchor);
        gfx::Point offset = contentOffset();
        setOffsetInternal({horizontalRange().clamp(offset.x), verticalRange().clamp(offset.y)});
        return;
    }
    stopMotion(false);
    zoomFrom_ = zoomScale_;
    zoomTo_ = scale;
    zoomAnchor_ = anchor;
    animationStart_ = nowSeconds();
    animationDuration_ = 0.3;
    startMotion(Motion::ZoomBounce);
}

void ScrollView::zoomToRect(const gfx::Rect& rect, bool animated) {
    if (rect.isEmpty()) return;
    gfx::Size size = bounds().size;
    double scale = std::min(size.width / rect.width(), size.height / rect.height());
    scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
    auto view = zoomingView();
    if (!animated || !window() || !view) {
        applyZoom(scale, bounds().center());
        gfx::Point offset{rect.midX() * scale - size.width / 2, rect.midY() * scale - size.height / 2};
        setContentOffset({horizontalRange().clamp(offset.x), verticalRange().clamp(offset.y)}, animated);
        return;
    }
    stopMotion(false);
    // Where the offset rests at the new scale, within the content it will have then.
    const gfx::Size current = contentSize_;
    gfx::Size zoomedSize = view->bounds().size;
    contentSize_ = {zoomedSize.width * scale, zoomedSize.height * scale};
    gfx::Point offset{rect.midX() * scale - size.width / 2, rect.midY() * scale - size.height / 2};
    animationTo_ = {horizontalRange().clamp(offset.x), verticalRange().clamp(offset.y)};
    contentSize_ = current;
    animationFrom_ = contentOffset();
    zoomFrom_ = zoomScale_;
    zoomTo_ = scale;
    animationStart_ = nowSeconds();
    animationDuration_ = 0.3;
    startMotion(Motion::ZoomTo);
}

void ScrollView::pinchChanged(double scale, gfx::Point centerInView, bool began) {
    auto view = zoomingView();
    if (!view) return;
    if (began) {
        stopMotion(false);
        zooming_ = true;
        pinchStartScale_ = zoomScale_;
        if (auto d = delegate()) d->scrollViewWillBeginZooming(*this, view.get());
    }
    double wanted = pinchStartScale_ * scale;
    double low = minimumZoomScale_;
    double high = std::max(minimumZoomScale_, maximumZoomScale_);
    // Past the limits the scale gives way slowly, like a rubber band.
    if (wanted < low) wanted = bouncesZoom_ ? low * std::pow(wanted / low, 0.4) : low;
    if (wanted > high) wanted = bouncesZoom_ ? high * std::pow(wanted / high, 0.4) : high;
    applyZoom(wanted, centerInView);
}

void ScrollView::pinchEnded() {
    if (!zooming_) return;
    zooming_ = false;
    double limited = std::clamp(zoomScale_, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
    if (limited != zoomScale_ && window()) {
        zoomBouncing_ = true;
        zoomFrom_ = zoomScale_;
        zoomTo_ = limited;
        zoomAnchor_ = bounds().center();
        animationStart_ = nowSeconds();
        animationDuration_ = 0.25;
        startMotion(Motion::ZoomBounce);
        return;
    }
    if (limited != zoomScale_) applyZoom(limited, bounds().center());
    gfx::Point offset = contentOffset();
    setOffsetInternal({horizontalRange().clamp(offset.x), verticalRange().clamp(offset.y)});
    if (auto d = delegate()) d->scrollViewDidEndZooming(*this, zoomingView().get(), zoomScale_);
}

// ---- Recognisers

void ScrollView::ensureRecognizers() {
    if (pan_) return;
    auto self = sharedScrollView();
    pan_ = std::make_shared<ScrollViewPanRecognizer>(self);
    delay_ = std::make_shared<ScrollViewDelayRecognizer>(self);
    pinch_ = std::make_shared<ScrollViewPinchRecognizer>(self);
    addGestureRecognizer(delay_);
    addGestureRecognizer(pan_);
    addGestureRecognizer(pinch_);
    pan_->setEnabled(scrollEnabled_);
}

std::shared_ptr<PanGestureRecognizer> ScrollView::panGestureRecognizer() const {
    const_cast<ScrollView*>(this)->ensureRecognizers();
    return pan_;
}

std::shared_ptr<PinchGestureRecognizer> ScrollView::pinchGestureRecognizer() const {
    const_cast<ScrollView*>(this)->ensureRecognizers();
    return pinch_;
}

bool ScrollView::allowsDragAlong(gfx::Point delta) const {
    // Only drags along an axis this view scrolls on: an inner horizontal one
    // leaves vertical drags to the view around it.
    bool horizontal = canScrollHorizontally();
    bool vertical = canScrollVertically();
    if (!horizontal && !vertical) return false;
    if (!vertical && std::abs(delta.y) > std::abs(delta.x)) return false;
    if (!horizontal && std::abs(delta.x) > std::abs(delta.y)) return false;
    return true;
}

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    if (pinch_ && &recognizer == static_cast<GestureRecognizer*>(pinch_.get()))
        return zoomingView() != nullptr && maximumZoomScale_ > minimumZoomScale_;
    if (&recognizer != pan_.get()) return true;
    // The content view that got the touch must let go of it.
    for (const auto& touch : pan_->touches()) {
        auto view = touch->view();
        if (!view || view.get() == this || !contentTouchDelivered_) continue;
        if (!canCancelContentTouches_ || !touchesShouldCancelInContentView(*view)) return false;
    }
    return true;
}

} // namespace ui
