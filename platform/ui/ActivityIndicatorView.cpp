#include "platform/ui/ActivityIndicatorView.h"

#include <cmath>
#include <numbers>

#include "platform/base/Timer.h"
#include "platform/gfx/Context.h"

namespace ui {
namespace {

constexpr int kSpokes = 12;

gfx::Color defaultColor(ActivityIndicatorStyle style) {
    return style == ActivityIndicatorStyle::Gray ? gfx::Color::fromWhite(0.45) : gfx::Color::whiteColor();
}

} // namespace

std::shared_ptr<ActivityIndicatorView> ActivityIndicatorView::create(ActivityIndicatorStyle style) {
    return std::make_shared<ActivityIndicatorView>(style);
}

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : View({{0, 0}, sizeForStyle(style)}), style_(style), color_(defaultColor(style)) {
    setHidden(true);
    setUserInteractionEnabled(false);
}

ActivityIndicatorView::~ActivityIndicatorView() {
    if (timer_) timer_->invalidate();
}

gfx::Size ActivityIndicatorView::sizeForStyle(ActivityIndicatorStyle style) {
    return style == ActivityIndicatorStyle::WhiteLarge ? gfx::Size{37, 37} : gfx::Size{20, 20};
}

void ActivityIndicatorView::setStyle(ActivityIndicatorStyle style) {
    style_ = style;
    color_ = defaultColor(style);
    gfx::Size size = sizeForStyle(style);
    setBounds({0, 0, size.width, size.height});
    setNeedsDisplay();
}

void ActivityIndicatorView::setColor(const gfx::Color& color) {
    color_ = color;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    setHidden(hides && !isAnimating());
}

void ActivityIndicatorView::startAnimating() {
    if (isAnimating()) return;
    std::weak_ptr<ActivityIndicatorView> weakSelf = std::static_pointer_cast<ActivityIndicatorView>(self());
    timer_ = base::Timer::scheduled(
        std::chrono::milliseconds(1000 / kSpokes), true,
        [weakSelf](base::Timer& timer) {
            auto strong = weakSelf.lock();
            if (!strong) {
                timer.invalidate();
                return;
            }
            strong->phase_ = (strong->phase_ + 1) % kSpokes;
            strong->setNeedsDisplay();
        },
        base::RunLoopMode::Common);
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    if (!isAnimating()) return;
    timer_->invalidate();
    timer_.reset();
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::didMoveToWindow() {
    if (hidesWhenStopped_) setHidden(!isAnimating());
}

void ActivityIndicatorView::draw(gfx::Context& context, const gfx::Rect& rect) {
    View::draw(context, rect);
    gfx::Rect b = bounds();
    double radius = std::min(b.size.width, b.size.height) / 2;
    double width = style_ == ActivityIndicatorStyle::WhiteLarge ? 3 : 2;
    context.setLineWidth(width);
    for (int i = 0; i < kSpokes; ++i) {
        double angle = 2 * std::numbers::pi * i / kSpokes - std::numbers::pi / 2;
        int age = (phase_ - i + kSpokes) % kSpokes;  // 0: the brightest
        context.setStrokeColor(color_.withAlpha(color_.alpha * (1.0 - 0.7 * age / (kSpokes - 1))));
        gfx::Point c = b.center();
        gfx::Point inner{c.x + std::cos(angle) * radius * 0.5, c.y + std::sin(angle) * radius * 0.5};
        gfx::Point outer{c.x + std::cos(angle) * (radius - width / 2), c.y + std::sin(angle) * (radius - width / 2)};
        context.strokeLine(inner, outer);
    }
}

} // namespace ui
