#include "app/Tools/Views/QVPopContainerView.h"

#include "platform/ui/Touch.h"

std::shared_ptr<QVPopContainerView> QVPopContainerView::create(const gfx::Rect& frame) {
    return std::make_shared<QVPopContainerView>(frame);
}

QVPopContainerView::QVPopContainerView(const gfx::Rect& frame) : ui::View(frame) {}

void QVPopContainerView::didMoveToSuperview() {
    if (auto parent = superview()) setFrame(parent->bounds());
}

void QVPopContainerView::showPopView(const std::shared_ptr<ui::View>& view, const std::shared_ptr<ui::View>& parent,
                                     std::function<void()> closeBlock) {
    if (!view || view == contentView()) return;
    if (superview()) close(false);
    closedBlock_ = std::move(closeBlock);
    if (parent) parent->addSubview(sharedView());
    addPopView(view);
}

void QVPopContainerView::addPopView(const std::shared_ptr<ui::View>& view) {
    contentView_ = view;
    gfx::Rect frame = view->frame();
    frame.origin.y = bounds().size.height;
    view->setFrame(frame);
    setBackgroundColor(gfx::Color::clearColor());
    addSubview(view);
    std::weak_ptr<ui::View> weakView = view;
    ui::View::animateKeyframes(kSlideSeconds, 0, ui::AnimationOptions::BeginFromCurrentState, [this, weakView] {
        ui::View::addKeyframe(0, 1, [this, weakView] {
            if (auto shown = weakView.lock()) {
                gfx::Rect to = shown->frame();
                to.origin.y = bounds().size.height - to.size.height;
                shown->setFrame(to);
            }
            setBackgroundColor(gfx::Color::fromWhite(0, kDimAlpha));
        });
    });
}

void QVPopContainerView::close(bool animated) {
    if (closedBlock_) {
        // The block may show another pop-up; run a copy.
        auto block = closedBlock_;
        block();
    }
    auto shown = contentView();
    if (!animated) {
        if (shown) shown->removeFromSuperview();
        contentView_.reset();
        removeFromSuperview();
        return;
    }
    std::weak_ptr<QVPopContainerView> weakSelf = std::static_pointer_cast<QVPopContainerView>(self());
    std::weak_ptr<ui::View> weakShown = shown;
    ui::View::animateKeyframes(
        kSlideSeconds, 0, ui::AnimationOptions::BeginFromCurrentState,
        [this, weakShown] {
            ui::View::addKeyframe(0, 1, [this, weakShown] {
                if (auto view = weakShown.lock()) {
                    gfx::Rect to = view->frame();
                    to.origin.y = bounds().size.height;
                    view->setFrame(to);
                }
                setBackgroundColor(gfx::Color::clearColor());
            });
        },
        [weakSelf, weakShown](bool) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            if (auto view = weakShown.lock()) view->removeFromSuperview();
            strong->contentView_.reset();
            strong->removeFromSuperview();
        });
}

void QVPopContainerView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    if (touches.empty()) return ui::View::touchesBegan(touches, event);
    const auto& touch = touches.front();
    auto shown = contentView();
    if (shown && shown->superview()) {
        // In the pop-up's coordinates: the pop-up itself lies inside, the dimmed area above does not.
        gfx::Point point = touch->locationInView(shown.get());
        if (frame().contains(point)) return;
    }
    close(true);
    if (tapCloseBlock_) {
        auto block = tapCloseBlock_;
        block();
    }
}
