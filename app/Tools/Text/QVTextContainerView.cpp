#include "app/Tools/Text/QVTextContainerView.h"

#include <chrono>

#include "app/Tools/Text/Component/QVTextDebugOption.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextLayout.h"

std::shared_ptr<QVTextContainerView> QVTextContainerView::create(const gfx::Rect& frame) {
    return std::make_shared<QVTextContainerView>(frame);
}

QVTextContainerView::QVTextContainerView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color(0, 0, 0, 0));
}

void QVTextContainerView::setDebugOption(std::shared_ptr<const QVTextDebugOption> option) {
    bool before = debugOption_ && debugOption_->needDrawDebug();
    bool after = option && option->needDrawDebug();
    debugOption_ = std::move(option);
    if (before != after) setNeedsDisplay();
}

void QVTextContainerView::setTextVerticalAlignment(QVTextVerticalAlignment alignment) {
    if (alignment == textVerticalAlignment_) return;
    textVerticalAlignment_ = alignment;
    setNeedsDisplay();
}

void QVTextContainerView::setLayout(std::shared_ptr<QVTextLayout> layout) {
    if (layout == layout_) return;
    layout_ = std::move(layout);
    attachmentChanged_ = true;
    setNeedsDisplay();
}

void QVTextContainerView::setLayoutWithFadeDuration(std::shared_ptr<QVTextLayout> layout, double duration) {
    setContentsFadeDuration(duration);
    setLayout(std::move(layout));
}

void QVTextContainerView::setContentsFadeDuration(double duration) { contentsFadeDuration_ = duration; }

gfx::Point QVTextContainerView::drawingPoint(const QVTextLayout* layout, gfx::Size bounds,
                                             QVTextVerticalAlignment alignment) {
    gfx::Point point{0, 0};
    if (!layout) return point;
    auto size = layout->textBoundingSize();
    bool vertical = layout->container() && layout->container()->isVerticalForm();
    if (alignment == QVTextVerticalAlignmentCenter) {
        if (vertical) point.x = (bounds.width - size.width) * -0.5;
        else point.y = (bounds.height - size.height) * 0.5;
    } else if (alignment == QVTextVerticalAlignmentBottom) {
        if (vertical) point.x = -(bounds.width - size.width);
        else point.y = bounds.height - size.height;
    }
    return point;
}

gfx::Point QVTextContainerView::drawingPoint() const {
    return drawingPoint(layout_.get(), bounds().size, textVerticalAlignment_);
}

void QVTextContainerView::draw(gfx::Context& context, const gfx::Rect&) {
    const auto started = std::chrono::steady_clock::now();
    if (attachmentChanged_) {
        // Contents a client moved elsewhere in the meantime stay where they are.
        for (const auto& weak : attachmentViews_)
            if (auto view = weak.lock(); view && view->superview().get() == this) view->removeFromSuperview();
        attachmentViews_.clear();
    }
    if (layout_) layout_->drawInContext(&context, bounds().size, drawingPoint(), this, debugOption_.get(), {});
    if (attachmentChanged_) {
        attachmentChanged_ = false;
        if (layout_)
            for (const auto& attachment : layout_->attachments())
                if (auto view = std::dynamic_pointer_cast<ui::View>(attachment->content)) attachmentViews_.push_back(view);
    }
    lastDrawSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}
