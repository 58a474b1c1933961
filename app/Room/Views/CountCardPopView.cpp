#include "app/Room/Views/CountCardPopView.h"

#include "app/Room/Views/GiftPanelMetrics.h"

std::shared_ptr<CountCardPopView> CountCardPopView::init() {
    auto pop = std::make_shared<CountCardPopView>();
    pop->build();
    return pop;
}

std::shared_ptr<CountCardPopView> CountCardPopView::initWithContentView(const std::shared_ptr<ui::View>& content) {
    auto pop = init();
    pop->setContent(content);
    return pop;
}

CountCardPopView::CountCardPopView() = default;

CountCardPopView::~CountCardPopView() = default;

void CountCardPopView::build() {
    buildCatcher();
    backView_->setBackgroundColor(gfx::Color::clearColor());
}

void CountCardPopView::popFromRect(const gfx::Rect& rect, const std::shared_ptr<ui::View>& host, bool animated) {
    if (!host) return;
    const gfx::Size size = contentView_ ? contentView_->bounds().size : gfx::Size();
    setFrame({0, rect.origin.y, size.width, size.height});
    backView_->setUserInteractionEnabled(true);
    if (!placeOnHost(host, gfx::Color::clearColor(), animated)) return;
    setAlpha(0);
    auto weak = std::weak_ptr<CountCardPopView>(std::static_pointer_cast<CountCardPopView>(sharedView()));
    const double top = rect.origin.y - size.height;
    ui::View::animate(kShowSeconds, 0, ui::AnimationOptions::CurveEaseOut, [weak, top] {
        auto pop = weak.lock();
        if (!pop) return;
        pop->setAlpha(1);
        auto frame = pop->frame();
        frame.origin.y = top;
        pop->setFrame(frame);
    });
}

void CountCardPopView::dismissWithAnimated(bool animated) {
    if (!animated) {
        removeViews();
        return;
    }
    auto self = std::static_pointer_cast<CountCardPopView>(sharedView());
    const double screenHeight = gift_panel::portraitScreenSize().height;
    ui::View::animate(
        kHideSeconds, 0, ui::AnimationOptions::CurveEaseOut,
        [self, screenHeight] {
            self->setAlpha(0);
            self->backView_->setBackgroundColor(gfx::Color::clearColor());
            auto frame = self->frame();
            frame.origin.y = screenHeight;
            self->setFrame(frame);
        },
        [self](bool) { self->removeViews(); });
}
