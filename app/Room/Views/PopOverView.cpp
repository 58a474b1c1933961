#include "app/Room/Views/PopOverView.h"

#include "app/BaseUI/BaseViewController.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/ShapeView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

template <class Base>
void PopOverView<Base>::buildCatcher() {
    auto self = std::static_pointer_cast<PopOverView>(this->sharedView());
    std::weak_ptr<PopOverView> weak = self;
    backView_ = ui::View::create();
    tap_ = std::make_shared<ui::TapGestureRecognizer>();
    tap_->addHandler([weak](ui::GestureRecognizer& recognizer) {
        auto pop = weak.lock();
        if (pop && recognizer.state() == ui::GestureRecognizerState::Ended) pop->dismissInside();
    });
    tap_->setDelegate(self);
    backView_->addGestureRecognizer(tap_);
    dismissObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        kViewControllerDismissNotification, nullptr, [weak](const base::Notification&) {
            if (auto pop = weak.lock()) pop->dismissByNotification();
        });
}

template <class Base>
void PopOverView<Base>::setContent(const std::shared_ptr<ui::View>& content) {
    contentView_ = content;
    if (content) this->addSubview(content);
}

template <class Base>
bool PopOverView<Base>::placeOnHost(const std::shared_ptr<ui::View>& host, const gfx::Color& background, bool animated) {
    backView_->setFrame(host->bounds());
    backView_->setBackgroundColor(background);
    backView_->addSubview(this->sharedView());
    host->addSubview(backView_);
    if (!animated) backView_->setBackgroundColor(gfx::Color::fromWhite(0, 0.1));
    return animated;
}

template <class Base>
bool PopOverView<Base>::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    return !this->frame().contains(touch.locationInView(backView_.get()));
}

template <class Base>
void PopOverView<Base>::dismissInside() {
    dismissWithAnimated(true);
    backView_->setUserInteractionEnabled(false);
    if (auto d = delegate()) d->dismissPop();
}

template <class Base>
void PopOverView<Base>::dismissByNotification() {
    dismissWithAnimated(true);
    backView_->setUserInteractionEnabled(false);
}

template <class Base>
void PopOverView<Base>::removeViews() {
    if (contentView_) contentView_->removeFromSuperview();
    backView_->removeFromSuperview();
    this->removeFromSuperview();
}

template class PopOverView<ui::View>;
template class PopOverView<ui::ShapeView>;
