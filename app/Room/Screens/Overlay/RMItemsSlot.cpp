#include "app/Room/Screens/Overlay/RMItemsSlot.h"

std::shared_ptr<RMItemsSlot> RMItemsSlot::create(std::string name, const gfx::Rect& frame) {
    return std::make_shared<RMItemsSlot>(std::move(name), frame);
}

RMItemsSlot::RMItemsSlot(std::string name, const gfx::Rect& frame) : ui::View(frame), name_(std::move(name)) {
    setBackgroundColor(gfx::Color::clearColor());
    setUserInteractionEnabled(false);
}

void RMItemsSlot::setContent(std::shared_ptr<ui::View> content) {
    if (content_ == content) return;
    if (content_) content_->removeFromSuperview();
    content_ = std::move(content);
    setUserInteractionEnabled(content_ != nullptr);
    if (content_) {
        content_->setFrame(bounds());
        addSubview(content_);
    }
    // Bars that lay out around their slots make room for it, or take it back.
    if (auto parent = superview()) parent->setNeedsLayout();
}

// Even filled, the slot itself is no target: only what its content takes.
std::shared_ptr<ui::View> RMItemsSlot::hitTest(gfx::Point point, const ui::Event* event) {
    if (!content_) return nullptr;
    auto hit = ui::View::hitTest(point, event);
    return hit.get() == this ? nullptr : hit;
}

void RMItemsSlot::layoutSubviews() {
    if (content_) content_->setFrame(bounds());
}
