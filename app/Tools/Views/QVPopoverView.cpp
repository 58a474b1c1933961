#include "app/Tools/Views/QVPopoverView.h"

#include <cmath>

#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "app/Tools/Category/QVImageContext.h"
#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {

// One pop-over on screen at a time, whichever instance or subclass.
std::weak_ptr<QVPopoverView> shownPopover;

} // namespace

std::shared_ptr<QVPopoverView> QVPopoverView::create() {
    auto view = std::make_shared<QVPopoverView>();
    view->setUp();
    return view;
}

std::shared_ptr<QVPopoverView> QVPopoverView::initWithContentView(std::shared_ptr<ui::View> contentView) {
    auto view = create();
    view->setContentView(std::move(contentView));
    return view;
}

QVPopoverView::QVPopoverView()
    : backView_(ui::View::create()), backgroundView_(ui::ImageView::create()) {}

QVPopoverView::~QVPopoverView() { base::NotificationCenter::defaultCenter().removeObserver(this); }

void QVPopoverView::setUp() {
    std::weak_ptr<QVPopoverView> weakSelf = std::static_pointer_cast<QVPopoverView>(self());
    auto act = [weakSelf](ui::GestureRecognizer& recognizer) {
        if (auto strong = weakSelf.lock()) strong->gestureAction(recognizer);
    };
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addHandler(act);
    auto vertical = std::make_shared<ui::SwipeGestureRecognizer>();
    vertical->setDirection(ui::SwipeDirection::Up | ui::SwipeDirection::Down);
    vertical->addHandler(act);
    auto horizontal = std::make_shared<ui::SwipeGestureRecognizer>();
    horizontal->setDirection(ui::SwipeDirection::Right | ui::SwipeDirection::Left);
    horizontal->addHandler(act);
    backView_->addGestureRecognizer(tap);
    backView_->addGestureRecognizer(vertical);
    backView_->addGestureRecognizer(horizontal);

    auto& center = base::NotificationCenter::defaultCenter();
    for (const char* name : {kQVViewControllerDismissNotification, kQVPopoverViewDismissNotification}) {
        center.addObserver(this, name, nullptr, [weakSelf](const base::Notification&) {
            if (auto strong = weakSelf.lock()) strong->dismiss();
        });
    }
}

void QVPopoverView::setContentView(std::shared_ptr<ui::View> contentView) {
    if (contentView_) contentView_->removeFromSuperview();
    contentView_ = std::move(contentView);
    if (contentView_) addSubview(contentView_);
}

void QVPopoverView::popFromView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    auto window = view->window();
    gfx::Rect rect = view->convertRectToView(view->bounds(), nullptr);
    popFromRect(rect, window, true);
}

void QVPopoverView::preparePopFromRect(const gfx::Rect& rect, const ui::View& inView) {
    gfx::Size content = contentView_ ? contentView_->frame().size : gfx::Size{};
    gfx::Rect frame{0, 0, content.width + 2 * kMargin, content.height + 2 * kMargin};
    double height = frame.size.height;
    if (rect.minY() >= height - 3) {
        arrowDirection_ = 0;
        frame.origin.y = rect.minY() + 2 * kArrowHeight - height;
    } else {
        arrowDirection_ = 1;
        frame.origin.y = rect.maxY() - 2 * kArrowHeight;
    }
    frame.origin.x = (inView.bounds().size.width - frame.size.width) / 2;
    double target = rect.midX();
    if (target < frame.origin.x + kArrowInset) {
        frame.origin.x = target - kArrowInset;
    } else if (target > frame.maxX() - kArrowInset) {
        frame.origin.x = target + kArrowInset - frame.size.width;
    }
    setTransform(gfx::AffineTransform::identity());
    setFrame(frame);
    arrowOrigin_ = target - frame.origin.x;
}

std::shared_ptr<gfx::Image> QVPopoverView::backgroundWithSize(gfx::Size size, double arrowOrigin, bool isTop,
                                                              const gfx::Color& fill) {
    QVImageContext canvas(size, false, 0);
    if (!canvas.isValid()) return nullptr;
    auto& context = canvas.context();
    context.setFillColor(fill);
    context.setShadow({0, 2}, 15, gfx::Color::fromWhite(0, 0.3));
    gfx::Path path = gfx::Path::withRoundedRect(gfx::Rect{{0, 0}, size}.insetBy(kMargin, kMargin), 2.5);
    const double x0 = arrowOrigin;
    const double half = kArrowWidth / 2;
    const double radius = std::sqrt(2.0);
    if (isTop) {
        double b = size.height - kMargin;
        path.moveTo({x0 - half, b});
        path.lineTo({x0 - 1, b + kArrowHeight});
        path.addArcTo({x0, b + kArrowHeight + 1}, {x0 + 1, b + kArrowHeight}, radius);
        path.lineTo({x0 + half, b});
    } else {
        double t = kMargin;
        path.moveTo({x0 - half, t});
        path.lineTo({x0 - 1, t - kArrowHeight});
        path.addArcTo({x0, t - kArrowHeight - 1}, {x0 + 1, t - kArrowHeight}, radius);
        path.lineTo({x0 + half, t});
    }
    path.closePath();
    context.fillPath(path);
    return canvas.image();
}

void QVPopoverView::popFromRect(const gfx::Rect& rect, const std::shared_ptr<ui::View>& inView, bool animated) {
    if (!inView || isAnyPopoverShowing()) return;
    shownPopover = std::static_pointer_cast<QVPopoverView>(self());
    backView_->setUserInteractionEnabled(true);
    preparePopFromRect(rect, *inView);

    gfx::Size size = bounds().size;
    backgroundView_->setImage(backgroundWithSize(size, arrowOrigin_, arrowDirection_ == 0, popoverColor_));
    backgroundView_->setFrame(bounds());
    insertSubview(backgroundView_, 0);
    if (contentView_) addSubview(contentView_);

    // Scaling grows from the arrow's tip.
    gfx::Rect frame = this->frame();
    double anchorY = arrowDirection_ == 1 ? kArrowHeight / size.height : 1 - kArrowHeight / size.height;
    setAnchorPoint({arrowOrigin_ / size.width, anchorY});
    setFrame(frame);

    backView_->setFrame(inView->bounds());
    backView_->addSubview(sharedView());
    inView->addSubview(backView_);
    if (contentView_) contentView_->setFrame({{kMargin, kMargin}, contentView_->frame().size});
    popoverVisiable_ = true;

    if (animated) {
        setAlpha(0);
        backView_->setBackgroundColor(gfx::Color::clearColor());
        setTransform(gfx::AffineTransform::scale(0.95, 0.95));
        ui::View::animate(0.06, 0, ui::AnimationOptions::None, [this] {
            setAlpha(1);
            setTransform(gfx::AffineTransform::identity());
        });
    }
}

void QVPopoverView::dismissWithAnimated(bool animated) {
    if (!popoverVisiable_) return;
    if (shownPopover.lock().get() == this) shownPopover.reset();
    popoverVisiable_ = false;
    if (animated) {
        const bool shrink = shrinkEffectEnabled_;
        std::weak_ptr<QVPopoverView> weakSelf = std::static_pointer_cast<QVPopoverView>(self());
        ui::View::animate(
            shrink ? 0.2 : 0.1, 0, ui::AnimationOptions::CurveEaseOut,
            [this, shrink] {
                setAlpha(shrink ? 0.5 : 0);
                backView_->setBackgroundColor(gfx::Color::clearColor());
                double scale = shrink ? 0.01 : 0.9;
                setTransform(gfx::AffineTransform::scale(scale, scale));
            },
            [weakSelf](bool) {
                auto strong = weakSelf.lock();
                if (!strong) return;
                strong->setTransform(gfx::AffineTransform::identity());
                strong->removeViews();
            });
    } else {
        removeViews();
    }
    backView_->setUserInteractionEnabled(false);
}

void QVPopoverView::dismissAll() { postNotificationOnMainThreadWithName(kQVPopoverViewDismissNotification); }

bool QVPopoverView::isAnyPopoverShowing() {
    // One left shown in a window that went away (its screen closed before it
    // was dismissed) holds the screen no more.
    auto shown = shownPopover.lock();
    return shown && shown->popoverVisiable_ && shown->backView_->window();
}

void QVPopoverView::gestureAction(ui::GestureRecognizer& recognizer) {
    if (dynamic_cast<ui::SwipeGestureRecognizer*>(&recognizer)) {
        gfx::Point point = recognizer.locationInView(this);
        if (bounds().insetBy(kMargin, kMargin).contains(point)) return;
    }
    dismiss();
}

void QVPopoverView::removeViews() {
    // Keep this view alive until the hierarchy lets go of it.
    auto keep = self();
    if (contentView_) contentView_->removeFromSuperview();
    backView_->removeFromSuperview();
    removeFromSuperview();
}
