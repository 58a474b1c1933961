#include "app/Room/Views/CountCardPopView.h"

#include "app/BaseUI/BaseViewController.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

std::shared_ptr<CountCardPopView> CountCardPopView::init() {
    auto pop = std::make_shared<CountCardPopView>();
    pop->build();
    return pop;
}

std::shared_ptr<CountCardPopView> CountCardPopView::initWithContentView(const std::shared_ptr<ui::View>& content) {
    auto pop = init();
    pop->contentView_ = content;
    if (content) pop->addSubview(content);
    return pop;
}

CountCardPopView::CountCardPopView() = default;

CountCardPopView::~CountCardPopView() = default;

void CountCardPopView::build() {
    auto weak = std::weak_ptr<CountCardPopView>(std::static_pointer_cast<CountCardPopView>(sharedView()));
    backView_ = ui::View::create();
    backView_->setBackgroundColor(gfx::Color::clearColor());
    tap_ = std::make_shared<ui::TapGestureRecognizer>();
    tap_->addHandler([weak](ui::GestureRecognizer& recognizer) {
        auto pop = weak.lock();
        if (pop && recognizer.state() == ui::GestureRecognizerState::Ended) pop->dismissInside();
    });
    tap_->setDelegate(std::static_pointer_cast<CountCardPopView>(sharedView()));
    backView_->addGestureRecognizer(tap_);
    dismissObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        kViewControllerDismissNotification, nullptr, [weak](const base::Notification&) {
            if (auto pop = weak.lock()) pop->dismissByNotification();
        });
}

bool CountCardPopView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    return !frame().contains(touch.locationInView(backView_.get()));
}

void CountCardPopView::popFromRect(const gfx::Rect& rect, const std::shared_ptr<ui::View>& host, bool animated) {
    if (!host) return;
    const gfx::Size size = contentView_ ? contentView_->bounds().size : gfx::Size();
    setFrame({0, rect.origin.y, size.width, size.height});
    backView_->setUserInteractionEnabled(true);
    backView_->setFrame(host->bounds());
    backView_->setBackgroundColor(gfx::Color::clearColor());
    backView_->addSubview(sharedView());
    host->addSubview(backView_);
    if (!animated) {
        backView_->setBackgroundColor(gfx::Color::fromWhite(0, 0.1));
        return;
    }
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

void CountCardPopView::dismissInside() {
    dismissWithAnimated(true);
    backView_->setUserInteractionEnabled(false);
    if (auto d = delegate()) d->dismissPop();
}

void CountCardPopView::dismissByNotification() {
    dismissWithAnimated(true);
    backView_->setUserInteractionEnabled(false);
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

void CountCardPopView::removeViews() {
    if (contentView_) contentView_->removeFromSuperview();
    backView_->removeFromSuperview();
    removeFromSuperview();
}
