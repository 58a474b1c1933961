#include "platform/ui/ProgressHUD.h"

#include <algorithm>

#include "platform/base/Timer.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"

namespace ui {

namespace {
constexpr gfx::Color kHudBezel{0, 0, 0, 0.8};
constexpr gfx::Color kHudDim{0, 0, 0, 0.4};
constexpr double kHudLabelGap = 4;
constexpr double kHudMinimumBezel = 60;
} // namespace

std::shared_ptr<ProgressHUD> ProgressHUD::create(const std::shared_ptr<View>& view) {
    return std::make_shared<ProgressHUD>(view ? view->bounds() : gfx::Rect{});
}

ProgressHUD::ProgressHUD(const gfx::Rect& frame) : View(frame) {
    setAlpha(0);
    setBackgroundColor(gfx::Color::clearColor());
}

ProgressHUD::~ProgressHUD() {
    if (hideTimer_) hideTimer_->invalidate();
}

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(const std::shared_ptr<View>& view, bool animated) {
    auto hud = create(view);
    view->addSubview(hud);
    hud->show(animated);
    return hud;
}

std::vector<std::shared_ptr<ProgressHUD>> ProgressHUD::allHUDsForView(const View& view) {
    std::vector<std::shared_ptr<ProgressHUD>> huds;
    for (const auto& subview : view.subviews())
        if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(subview)) huds.push_back(hud);
    return huds;
}

std::size_t ProgressHUD::hideAllHUDsForView(const View& view, bool animated) {
    auto huds = allHUDsForView(view);
    for (const auto& hud : huds) {
        hud->setRemoveFromSuperViewOnHide(true);
        hud->hide(animated);
    }
    return huds.size();
}

void ProgressHUD::build() {
    if (built_) return;
    built_ = true;
    bezel_ = View::create();
    bezel_->setBackgroundColor(kHudBezel);
    bezel_->setCornerRadius(bezelRadius_);
    label_ = Label::create();
    label_->setFont(typeset::Font::boldSystemFont(16));
    label_->setTextColor(gfx::Color::whiteColor());
    label_->setTextAlignment(TextAlignment::Center);
    detailsLabel_ = Label::create();
    detailsLabel_->setFont(typeset::Font::boldSystemFont(12));
    detailsLabel_->setTextColor(gfx::Color::whiteColor());
    detailsLabel_->setTextAlignment(TextAlignment::Center);
    detailsLabel_->setNumberOfLines(0);
    addSubview(bezel_);
    bezel_->addSubview(label_);
    bezel_->addSubview(detailsLabel_);
    updateIndicator();
}

void ProgressHUD::updateIndicator() {
    if (!built_) return;
    if (indicator_) indicator_->removeFromSuperview();
    indicator_.reset();
    switch (mode_) {
    case ProgressHUDMode::Indeterminate: {
        auto spinner = ActivityIndicatorView::create(ActivityIndicatorStyle::WhiteLarge);
        spinner->startAnimating();
        indicator_ = spinner;
        break;
    }
    case ProgressHUDMode::Determinate: {
        auto bar = ProgressView::create();
        bar->setFrame({0, 0, 100, 2});
        bar->setProgressTintColor(gfx::Color::whiteColor());
        bar->setProgress(progress_);
        indicator_ = bar;
        break;
    }
    case ProgressHUDMode::CustomView: indicator_ = customView_; break;
    case ProgressHUDMode::Text: break;
    }
    if (indicator_) bezel_->addSubview(indicator_);
    setNeedsLayout();
}

void ProgressHUD::setMode(ProgressHUDMode mode) {
    mode_ = mode;
    updateIndicator();
}

void ProgressHUD::setLabelText(std::string text) {
    labelText_ = std::move(text);
    if (label_) label_->setText(labelText_);
    setNeedsLayout();
}

void ProgressHUD::setDetailsLabelText(std::string text) {
    detailsText_ = std::move(text);
    if (detailsLabel_) detailsLabel_->setText(detailsText_);
    setNeedsLayout();
}

void ProgressHUD::setCustomView(std::shared_ptr<View> view) {
    customView_ = std::move(view);
    if (mode_ == ProgressHUDMode::CustomView) updateIndicator();
}

void ProgressHUD::setProgress(double progress) {
    progress_ = std::clamp(progress, 0.0, 1.0);
    if (auto bar = std::dynamic_pointer_cast<ProgressView>(indicator_)) bar->setProgress(progress_);
}

void ProgressHUD::setMargin(double margin) {
    margin_ = margin;
    setNeedsLayout();
}
void ProgressHUD::setXOffset(double offset) {
    xOffset_ = offset;
    setNeedsLayout();
}
void ProgressHUD::setYOffset(double offset) {
    yOffset_ = offset;
    setNeedsLayout();
}
void ProgressHUD::setBezelCornerRadius(double radius) {
    bezelRadius_ = radius;
    if (bezel_) bezel_->setCornerRadius(radius);
}
void ProgressHUD::setDimBackground(bool dim) {
    dimBackground_ = dim;
    setBackgroundColor(dim ? kHudDim : gfx::Color::clearColor());
}

gfx::Rect ProgressHUD::bezelFrame() const { return bezel_ ? bezel_->frame() : gfx::Rect{}; }

void ProgressHUD::layoutSubviews() {
    build();
    gfx::Rect b = bounds();
    double maxWidth = std::max(0.0, b.width() - 4 * margin_);
    gfx::Size indicatorSize = indicator_ ? indicator_->bounds().size : gfx::Size{0, 0};
    if (indicator_ && mode_ != ProgressHUDMode::CustomView) indicatorSize = indicator_->sizeThatFits({});
    if (mode_ == ProgressHUDMode::Determinate) indicatorSize = {std::min(120.0, maxWidth), 2};
    label_->setText(labelText_);
    detailsLabel_->setText(detailsText_);
    gfx::Size labelSize = labelText_.empty() ? gfx::Size{0, 0} : label_->sizeThatFits({});
    labelSize.width = std::min(labelSize.width, maxWidth);
    gfx::Size detailsSize = detailsText_.empty() ? gfx::Size{0, 0} : detailsLabel_->sizeThatFits({maxWidth, 0});
    detailsSize.width = std::min(detailsSize.width, maxWidth);
    double contentWidth = std::max({indicatorSize.width, labelSize.width, detailsSize.width});
    double contentHeight = indicatorSize.height;
    if (labelSize.height > 0) contentHeight += (contentHeight > 0 ? kHudLabelGap : 0) + labelSize.height;
    if (detailsSize.height > 0) contentHeight += (contentHeight > 0 ? kHudLabelGap : 0) + detailsSize.height;
    double bezelWidth = contentWidth + 2 * margin_;
    double bezelHeight = contentHeight + 2 * margin_;
    if (mode_ != ProgressHUDMode::Text && mode_ != ProgressHUDMode::CustomView) {
        bezelWidth = std::max(bezelWidth, kHudMinimumBezel);
        bezelHeight = std::max(bezelHeight, kHudMinimumBezel);
    }
    gfx::Rect bezel{(b.width() - bezelWidth) / 2 + xOffset_, (b.height() - bezelHeight) / 2 + yOffset_, bezelWidth,
                    bezelHeight};
    bezel_->setFrame(bezel);
    double y = margin_ + (bezelHeight - 2 * margin_ - contentHeight) / 2;
    if (indicator_) {
        indicator_->setFrame({(bezelWidth - indicatorSize.width) / 2, y, indicatorSize.width, indicatorSize.height});
        y += indicatorSize.height + kHudLabelGap;
    }
    label_->setFrame({(bezelWidth - labelSize.width) / 2, y, labelSize.width, labelSize.height});
    if (labelSize.height > 0) y += labelSize.height + kHudLabelGap;
    detailsLabel_->setFrame({(bezelWidth - detailsSize.width) / 2, y, detailsSize.width, detailsSize.height});
}

std::shared_ptr<View> ProgressHUD::hitTest(gfx::Point point, const Event* event) {
    if (!blocksTouches_ || hidden() || !pointInside(point, event)) return nullptr;
    auto hit = View::hitTest(point, event);
    return hit ? hit : std::static_pointer_cast<View>(self());
}

void ProgressHUD::show(bool animated) {
    build();
    ++generation_;
    if (hideTimer_) hideTimer_->invalidate();
    hideTimer_.reset();
    showing_ = true;
    setHidden(false);
    layoutIfNeeded();
    if (animated) {
        auto me = std::static_pointer_cast<ProgressHUD>(self());
        View::animate(kFadeDuration, [me] { me->setAlpha(1); });
    } else {
        setAlpha(1);
    }
}

void ProgressHUD::hide(bool animated) {
    if (hideTimer_) hideTimer_->invalidate();
    hideTimer_.reset();
    if (!showing_) return;
    showing_ = false;
    std::uint64_t generation = ++generation_;
    auto me = std::static_pointer_cast<ProgressHUD>(self());
    if (!me) return;
    if (animated) {
        View::animate(kFadeDuration, 0, AnimationOptions::CurveEaseInOut, [me] { me->setAlpha(0); },
                      [me, generation](bool) {
                          if (me->generation_ == generation) me->done();
                      });
    } else {
        setAlpha(0);
        done();
    }
}

void ProgressHUD::hide(bool animated, double afterDelay) {
    if (hideTimer_) hideTimer_->invalidate();
    std::weak_ptr<ProgressHUD> weakSelf = std::static_pointer_cast<ProgressHUD>(self());
    hideTimer_ = base::Timer::scheduled(base::fromSeconds(afterDelay), false, [weakSelf, animated](base::Timer&) {
        if (auto hud = weakSelf.lock()) hud->hide(animated);
    });
}

void ProgressHUD::done() {
    setHidden(true);
    if (removeOnHide_) removeFromSuperview();
    if (auto completion = std::move(completionBlock)) completion();
}

} // namespace ui
