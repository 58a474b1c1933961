#include "app/Room/Views/QVSponsorGuidePopView.h"

#include <cmath>

#include "app/BaseUI/BaseViewController.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/Path.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {

// Set while a guide bubble shows (main thread only).
bool guideBubbleShown = false;

} // namespace

std::shared_ptr<QVSponsorGuidePopView> QVSponsorGuidePopView::initWithContentView(
    const std::shared_ptr<ui::View>& content, std::int64_t type) {
    auto pop = std::make_shared<QVSponsorGuidePopView>(type);
    pop->build();
    pop->setContentView(content);
    return pop;
}

QVSponsorGuidePopView::QVSponsorGuidePopView(std::int64_t type) : type_(type) {}

QVSponsorGuidePopView::~QVSponsorGuidePopView() { releaseFlag(); }

bool QVSponsorGuidePopView::isAnyGuideShown() { return guideBubbleShown; }

void QVSponsorGuidePopView::releaseFlag() {
    if (!holdsFlag_) return;
    holdsFlag_ = false;
    guideBubbleShown = false;
}

void QVSponsorGuidePopView::build() {
    backgroundView_ = ui::ImageView::create();
    popoverColor_ = gfx::Color::whiteColor();
    popoverVisiable_ = false;
    auto weak = std::weak_ptr<QVSponsorGuidePopView>(std::static_pointer_cast<QVSponsorGuidePopView>(sharedView()));
    if (type_ == 0) {
        backView_ = ui::View::create();
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addHandler([weak](ui::GestureRecognizer& r) {
            auto pop = weak.lock();
            if (pop && r.state() == ui::GestureRecognizerState::Ended) pop->gestureAction(r, false);
        });
        backView_->addGestureRecognizer(tap);
        for (auto direction : {ui::SwipeDirection::Up | ui::SwipeDirection::Down,
                               ui::SwipeDirection::Left | ui::SwipeDirection::Right}) {
            auto swipe = std::make_shared<ui::SwipeGestureRecognizer>();
            swipe->setDirection(direction);
            swipe->addHandler([weak](ui::GestureRecognizer& r) {
                auto pop = weak.lock();
                if (pop && r.state() == ui::GestureRecognizerState::Ended) pop->gestureAction(r, true);
            });
            backView_->addGestureRecognizer(swipe);
        }
    }
    dismissObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        kViewControllerDismissNotification, nullptr, [weak](const base::Notification&) {
            if (auto pop = weak.lock()) pop->dismissFromNotification();
        });
}

void QVSponsorGuidePopView::setContentView(const std::shared_ptr<ui::View>& content) {
    if (contentView_) contentView_->removeFromSuperview();
    contentView_ = content;
    if (contentView_) addSubview(contentView_);
}

void QVSponsorGuidePopView::popFromView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    auto window = view->window();
    const gfx::Rect rect = view->convertRectToView(view->bounds(), nullptr);
    fromView_ = view;
    popFromRect(rect, window, true);
    fromRect_ = rect;
}

void QVSponsorGuidePopView::popFromView(const std::shared_ptr<ui::View>& view,
                                        const std::shared_ptr<ui::View>& container,
                                        const std::shared_ptr<ui::View>& sibling) {
    if (!view) return;
    aboveView_ = sibling;
    fromView_ = view;
    const gfx::Rect rect = container ? view->convertRectToView(view->bounds(), container.get()) : gfx::Rect{};
    popFromRect(rect, container, true);
    fromRect_ = rect;
}

void QVSponsorGuidePopView::preparePopFromRect(const gfx::Rect& rect, const std::shared_ptr<ui::View>& container) {
    const gfx::Size content = contentView_ ? contentView_->bounds().size : gfx::Size();
    const gfx::Size size{content.width + 2 * kMargin, content.height + 2 * kMargin};
    gfx::Rect frame{0, 0, size.width, size.height};
    if (rect.minY() >= size.height - 3) {
        arrowDirection_ = 0;
        const double bottom = rect.minY() + kMargin - (type_ == 1 ? 8 : 6);
        frame.origin.y = bottom - size.height;
    } else {
        arrowDirection_ = 1;
        frame.origin.y = rect.maxY() - kMargin + 6;
    }
    const double containerWidth = container ? container->bounds().width() : size.width;
    frame.origin.x = (containerWidth - size.width) / 2;
    const double ax = rect.midX();
    if (frame.minX() + kArrowClamp > ax)
        frame.origin.x = ax - kArrowClamp;
    else if (frame.maxX() - kArrowClamp < ax)
        frame.origin.x = ax + kArrowClamp - size.width;
    setTransform(gfx::AffineTransform::identity());
    setAnchorPoint({0.5, 0.5});
    setFrame(frame);
    arrowOrigin_ = ax - frame.minX();
}

std::shared_ptr<gfx::Image> QVSponsorGuidePopView::backgroundWithSize(gfx::Size size, double arrowOrigin, bool isTop,
                                                                      double alpha) {
    const double scale = ui::Screen::main().scale() > 0 ? ui::Screen::main().scale() : 2;
    gfx::ImageContext canvas(size, false, scale);
    if (!canvas.isValid()) return nullptr;
    auto& context = canvas.context();
    const gfx::Rect body{kMargin, kMargin, size.width - 2 * kMargin, size.height - 2 * kMargin};
    gfx::Path path = gfx::Path::withRoundedRect(body, kCornerRadius);
    // The arrow, its tip rounded with a small arc.
    const double baseY = isTop ? body.maxY() : body.minY();
    const double tipY = isTop ? baseY + kArrowHeight : baseY - kArrowHeight;
    const double back = isTop ? -1 : 1;
    gfx::Path arrow;
    arrow.moveTo({arrowOrigin - kArrowHalfWidth, baseY});
    arrow.lineTo({arrowOrigin - 1, tipY + back});
    arrow.addArcTo({arrowOrigin, tipY}, {arrowOrigin + 1, tipY + back}, std::sqrt(2.0));
    arrow.lineTo({arrowOrigin + 1, tipY + back});
    arrow.lineTo({arrowOrigin + kArrowHalfWidth, baseY});
    arrow.closePath();
    path.append(arrow);
    context.setFillColor(gfx::Color::blackColor().withAlpha(alpha));
    context.fillPath(path);
    return canvas.image();
}

void QVSponsorGuidePopView::popFromRect(const gfx::Rect& rect, const std::shared_ptr<ui::View>& container,
                                        bool animated) {
    fromRect_ = rect;
    if (guideBubbleShown) return;
    if (!container) return;
    guideBubbleShown = true;
    holdsFlag_ = true;
    preparePopFromRect(rect, container);
    const bool isTop = arrowDirection_ == 0;
    const double alpha = type_ == 1 ? 0.9 : 0.5;
    backgroundView_->setImage(backgroundWithSize(bounds().size, arrowOrigin_, isTop, alpha));
    backgroundView_->setFrame(bounds());
    insertSubview(backgroundView_, 0);
    if (contentView_) {
        addSubview(contentView_);
        auto frame = contentView_->frame();
        frame.origin = {kMargin, kMargin};
        contentView_->setFrame(frame);
    }
    const double w = bounds().width();
    const double h = bounds().height();
    // Scaling happens around the arrow's tip; the frame stays.
    const gfx::Rect placed = frame();
    setAnchorPoint({arrowOrigin_ / w, isTop ? 1 - 6 / h : 6 / h});
    setFrame(placed);
    popoverVisiable_ = true;
    auto self = std::static_pointer_cast<QVSponsorGuidePopView>(sharedView());
    if (type_ == 1) {
        auto sibling = aboveView_.lock();
        if (sibling && sibling->superview() == container)
            container->insertSubviewAbove(self, sibling);
        else
            container->addSubview(self);
    } else {
        backView_->setUserInteractionEnabled(true);
        backView_->setFrame(container->bounds());
        backView_->setBackgroundColor(gfx::Color::fromWhite(0, 0.06));
        backView_->addSubview(self);
        container->addSubview(backView_);
    }
    if (!animated) {
        if (backView_) backView_->setBackgroundColor(gfx::Color::fromWhite(0, 0.05));
        return;
    }
    setAlpha(0);
    if (backView_) backView_->setBackgroundColor(gfx::Color::clearColor());
    setTransform(gfx::AffineTransform::scale(0.95, 0.95));
    auto weak = std::weak_ptr<QVSponsorGuidePopView>(self);
    ui::View::animate(0.06, [weak] {
        auto pop = weak.lock();
        if (!pop) return;
        pop->setAlpha(1);
        pop->setTransform(gfx::AffineTransform::identity());
        if (pop->backView_) pop->backView_->setBackgroundColor(gfx::Color::fromWhite(0, 0.05));
    });
}

void QVSponsorGuidePopView::dismissWithAnimated(bool animated) {
    if (!popoverVisiable_) return;
    releaseFlag();
    popoverVisiable_ = false;
    if (animated) {
        auto self = std::static_pointer_cast<QVSponsorGuidePopView>(sharedView());
        const bool shrink = shrinkEffectEnabled_;
        ui::View::animate(
            shrink ? 0.2 : 0.25, 0, ui::AnimationOptions::CurveEaseOut,
            [self, shrink] {
                self->setAlpha(shrink ? 0.5 : 0);
                self->setTransform(gfx::AffineTransform::scale(shrink ? 0.01 : 0.9, shrink ? 0.01 : 0.9));
                if (self->backView_) self->backView_->setBackgroundColor(gfx::Color::clearColor());
            },
            [self](bool) {
                self->setTransform(gfx::AffineTransform::identity());
                // A bubble shown again meanwhile keeps its views.
                if (!self->popoverVisiable_) self->removeViews();
            });
    } else {
        removeViews();
    }
    if (backView_) backView_->setUserInteractionEnabled(false);
}

void QVSponsorGuidePopView::dismissFromNotification() {
    if (type_ != 1) dismiss();
}

void QVSponsorGuidePopView::gestureAction(ui::GestureRecognizer& recognizer, bool isSwipe) {
    const gfx::Point inBubble = recognizer.locationInView(this);
    if (isSwipe && bounds().insetBy(kMargin, kMargin).contains(inBubble)) return;
    const gfx::Point inContainer = backView_ ? recognizer.locationInView(backView_.get()) : gfx::Point{};
    dismiss();
    if (fromRect_.contains(inContainer)) postNotificationOnMainThreadWithName(kPopViewClickFromRectNotification);
}

void QVSponsorGuidePopView::removeViews() {
    if (contentView_) contentView_->removeFromSuperview();
    if (backView_) backView_->removeFromSuperview();
    removeFromSuperview();
}
