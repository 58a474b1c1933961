#include "app/Tools/Views/QVScreenView.h"

#include "app/Tools/Category/DeviceQVAdd.h"
#include "platform/ui/Touch.h"

std::shared_ptr<QVScreenView> QVScreenView::create(const gfx::Rect& frame) {
    return std::make_shared<QVScreenView>(frame);
}

QVScreenView::QVScreenView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::fromWhite(0, 0.7));
}

void QVScreenView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesBegan(touches, event);
    if (touches.empty()) return;
    gfx::Point point = touches.front()->locationInView(this);
    if (point.y >= bounds().size.height - contentHeight_) return;
    setBackgroundColor(gfx::Color::clearColor());
    std::weak_ptr<ui::View> weakSelf = sharedView();
    const double screenHeight = DeviceQVAdd::screenSize().height;
    ui::View::animate(
        kSlideSeconds,
        [this, screenHeight] {
            gfx::Rect frame = this->frame();
            frame.origin.y = screenHeight;
            setFrame(frame);
        },
        [weakSelf](bool) {
            if (auto strong = weakSelf.lock()) strong->removeFromSuperview();
        });
}
