#include "platform/ui/PageControl.h"

#include <algorithm>

#include "platform/gfx/Context.h"
#include "platform/ui/Touch.h"

namespace ui {

std::shared_ptr<PageControl> PageControl::create(const gfx::Rect& frame) {
    return std::make_shared<PageControl>(frame);
}

PageControl::PageControl(const gfx::Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    updateVisibility();
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    page = std::clamp(page, 0, std::max(0, pages_ - 1));
    if (page == current_) return;
    current_ = page;
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides) {
    hidesForSinglePage_ = hides;
    updateVisibility();
}

void PageControl::updateVisibility() {
    if (hidesForSinglePage_) setHidden(pages_ <= 1);
}

void PageControl::setPageIndicatorTintColor(const gfx::Color& color) {
    dot_ = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(const gfx::Color& color) {
    currentDot_ = color;
    setNeedsDisplay();
}

gfx::Size PageControl::sizeForNumberOfPages(int pages) {
    if (pages <= 0) return {0, 0};
    return {kDotPitch * (pages - 1) + kDotSize, 37};
}

gfx::Size PageControl::sizeThatFits(gfx::Size) const { return sizeForNumberOfPages(pages_); }

void PageControl::endTracking(const Touch* touch, const Event*) {
    if (!touch || !isTouchInside() || pages_ == 0) return;
    double x = touch->locationInView(this).x;
    int next = x >= bounds().midX() ? current_ + 1 : current_ - 1;
    next = std::clamp(next, 0, pages_ - 1);
    if (next == current_) return;
    current_ = next;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void PageControl::draw(gfx::Context& context, const gfx::Rect& rect) {
    Control::draw(context, rect);
    if (pages_ == 0) return;
    gfx::Size needed = sizeForNumberOfPages(pages_);
    gfx::Rect b = bounds();
    double x = b.midX() - needed.width / 2;
    double y = b.midY() - kDotSize / 2;
    for (int i = 0; i < pages_; ++i) {
        context.setFillColor(i == current_ ? currentDot_ : dot_);
        context.fillEllipse({x + i * kDotPitch, y, kDotSize, kDotSize});
    }
}

} // namespace ui
