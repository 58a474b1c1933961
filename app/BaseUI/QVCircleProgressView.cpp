#include "app/BaseUI/QVCircleProgressView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/Path.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AnimationValue.h"
#include "platform/ui/ShapeView.h"

namespace {

constexpr const char* kCircleProgressAnimationKey = "strokeEnd";

// From the top, clockwise, to a hair before the top again (a whole circle would close the path).
gfx::Path circleProgressPath(const gfx::Rect& bounds, double lineWidth) {
    const double radius = (bounds.height() - lineWidth) / 2;
    const double end = -90.01 * std::numbers::pi / 180;
    return gfx::Path::withArc(bounds.center(), radius, -std::numbers::pi / 2, end, true);
}

}  // namespace

std::shared_ptr<QVCircleProgressView> QVCircleProgressView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVCircleProgressView>(frame);
    view->initial();
    return view;
}

std::shared_ptr<QVCircleProgressView> QVCircleProgressView::create(const gfx::Rect& frame, std::int64_t lineWidth,
                                                                   const gfx::Color& strokeColor) {
    auto view = std::make_shared<QVCircleProgressView>(frame);
    view->lineWidth_ = static_cast<double>(lineWidth);
    view->progressStrokeColor_ = strokeColor;
    view->initial();
    return view;
}

std::shared_ptr<QVCircleProgressView> QVCircleProgressView::create(const gfx::Rect& frame, double progress,
                                                                   double lineWidth,
                                                                   const gfx::Color& progressStrokeColor,
                                                                   const gfx::Color& backgroundStrokeColor,
                                                                   const gfx::Color& fillColor) {
    auto view = std::make_shared<QVCircleProgressView>(frame);
    view->progress_ = progress;
    view->lineWidth_ = lineWidth;
    view->progressStrokeColor_ = progressStrokeColor;
    view->backgroundStrokeColor_ = backgroundStrokeColor;
    view->fillColor_ = fillColor;
    view->initial();
    return view;
}

QVCircleProgressView::QVCircleProgressView(const gfx::Rect& frame) : ui::View(frame) {}

void QVCircleProgressView::initial() {
    const gfx::Path path = circleProgressPath(bounds(), lineWidth_);
    if (!backgroundLayer_) {
        backgroundLayer_ = ui::ShapeView::create(bounds());
        backgroundLayer_->setPath(path);
        backgroundLayer_->setLineCap(gfx::LineCap::Round);
        backgroundLayer_->setLineJoin(gfx::LineJoin::Bevel);
        backgroundLayer_->setFillColor(fillColor_);
        backgroundLayer_->setStrokeColor(backgroundStrokeColor_);
        backgroundLayer_->setLineWidth(lineWidth_);
        backgroundLayer_->setZPosition(-1);
        backgroundLayer_->setUserInteractionEnabled(false);
        addSubview(backgroundLayer_);
    }
    if (!progressLayer_) {
        progressLayer_ = ui::ShapeView::create(bounds());
        progressLayer_->setPath(path);
        progressLayer_->setLineCap(gfx::LineCap::Butt);
        progressLayer_->setLineJoin(gfx::LineJoin::Bevel);
        progressLayer_->setFillColor(gfx::Color::clearColor());
        progressLayer_->setStrokeColor(progressStrokeColor_);
        progressLayer_->setLineWidth(lineWidth_);
        progressLayer_->setZPosition(1);
        progressLayer_->setUserInteractionEnabled(false);
        addSubview(progressLayer_);
    }
    setProgress(progress_);
}

void QVCircleProgressView::setProgress(double progress) { setProgress(progress, false); }

void QVCircleProgressView::setProgress(double progress, bool animated) {
    applyProgress(progress, animated, 0, false);
}

void QVCircleProgressView::setProgressWithDuration(double progress, double duration) {
    applyProgress(progress, true, duration, true);
}

void QVCircleProgressView::applyProgress(double progress, bool animated, double duration, bool useDuration) {
    // NaN and anything at or below 0 give 0.
    const double clamped = progress > 1 ? 1 : (progress > 0 ? progress : 0);
    const double old = progress_;
    progress_ = clamped;
    ui::View::performWithoutAnimation([&] { progressLayer_->setStrokeEnd(clamped); });
    if (!animated) {
        progressLayer_->removeAnimationForKey(kCircleProgressAnimationKey);
        return;
    }
    // A fall starts the ring from empty; a rise continues from where it was.
    const double from = clamped < old ? 0 : old;
    ui::BasicAnimation animation(kCircleProgressAnimationKey);
    animation.fromValue = from;
    animation.toValue = clamped;
    animation.removedOnCompletion = false;
    animation.duration = useDuration ? duration : (clamped - from) * kSecondsPerRing;
    progressLayer_->addAnimation(animation, kCircleProgressAnimationKey);
}

double QVCircleProgressView::currentDisplayProgress() const {
    return ui::numberValue(progressLayer_->presentationValue("strokeEnd")).value_or(progress_);
}

void QVCircleProgressView::setProgressStrokeColor(const gfx::Color& color) {
    progressStrokeColor_ = color;
    progressLayer_->setStrokeColor(color);
}

void QVCircleProgressView::setBackgroundStrokeColor(const gfx::Color& color) {
    backgroundStrokeColor_ = color;
    backgroundLayer_->setStrokeColor(color);
}

void QVCircleProgressView::setFillColor(const gfx::Color& color) {
    fillColor_ = color;
    backgroundLayer_->setFillColor(color);
}

void QVCircleProgressView::setCustomView(std::shared_ptr<ui::View> view) {
    if (view == customView_) return;
    if (customView_) customView_->removeFromSuperview();
    customView_ = std::move(view);
    if (customView_) addSubview(customView_);
    setNeedsLayout();
}

void QVCircleProgressView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!customView_) return;
    gfx::Point middle = bounds().center();
    const gfx::EdgeInsets& insets = customViewInsets_;
    if (insets.left != 0 || insets.right != 0 || insets.top != 0 || insets.bottom != 0) {
        middle.x += std::abs(insets.left - insets.right) / 2;
        middle.y += std::abs(insets.top - insets.bottom) / 2;
    }
    customView_->setCenter(middle);
}
