#include "app/Room/GiftEffect/QVFrameEffectView.h"

#include <chrono>

#include "app/Room/GiftEffect/QVFrameActor.h"
#include "app/Room/GiftEffect/QVFrameEffect.h"
#include "app/Room/GiftEffect/QVFrameEffectNumView.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/QVAnimatedImageView.h"
#include "app/Tools/QVFrameImage.h"
#include "platform/base/DisplayLink.h"
#include "platform/base/RunLoop.h"

std::shared_ptr<QVFrameEffectView> QVFrameEffectView::create(const gfx::Rect& frame) {
    return std::make_shared<QVFrameEffectView>(frame);
}

QVFrameEffectView::QVFrameEffectView(const gfx::Rect& frame) : ui::View(frame) { setUserInteractionEnabled(false); }

QVFrameEffectView::~QVFrameEffectView() {
    if (link_) link_->invalidate();
}

bool QVFrameEffectView::isTicking() const { return link_ && link_->isValid() && !link_->isPaused(); }

void QVFrameEffectView::playEffect(const std::shared_ptr<QVFrameEffect>& effect) {
    if (!effect || effect_) return;
    effect_ = effect;
    for (const auto& actor : effect->actors()) {
        const double m = actor->coordinateWidth();
        auto container = ui::View::create({0, 0, m, m});
        container->setUserInteractionEnabled(false);
        auto imageView = std::make_shared<QVAnimatedImageView>(gfx::Rect{{0, 0}, actor->actorCoordinateSize()});
        imageView->setAlpha(0);
        const auto frame = imageView->frame();
        imageView->setAnchorPoint({0, 0});
        imageView->setFrame(frame);
        imageView->setImage(QVFrameImage::create(actor->framePaths(), 0.08));
        container->addSubview(imageView);
        addSubview(container);
        frameViews_.push_back(container);
        frameAnimViews_.push_back(imageView);
        frameStates_.push_back({});
    }
    if (effect->num() > 1) {
        numView_ = QVFrameEffectNumView::create();
        numView_->setNum(effect->num());
        adjustNumView();
        addSubview(numView_);
        numView_->setAlpha(0);
        auto badge = numView_;
        ui::View::animate(0.15, [badge] { badge->setAlpha(1); });
    }
    if (link_) link_->invalidate();
    link_ = base::DisplayLink::create(std::static_pointer_cast<QVFrameEffectView>(sharedView()),
                                      &QVFrameEffectView::step);
    link_->add(base::RunLoop::main(), base::RunLoopMode::Common);
    layoutForSize();
    tickFirstFrame();
    didMoved();
}

void QVFrameEffectView::apply(std::size_t actor, std::size_t point) {
    const auto& p = effect_->actors()[actor]->points()[point];
    auto& view = frameAnimViews_[actor];
    view->setCenter(p.position);
    view->setAlpha(p.alpha);
    view->setTransform(gfx::AffineTransform::scale(p.scale, p.scale).concat(gfx::AffineTransform::rotation(p.rotate)));
}

void QVFrameEffectView::tickFirstFrame() {
    if (frameViews_.empty()) return;
    for (std::size_t j = 0; j < frameAnimViews_.size(); ++j) apply(j, 0);
}

void QVFrameEffectView::step(base::DisplayLink& link) {
    tick(std::chrono::duration<double>(link.duration()).count());
}

void QVFrameEffectView::tick(double seconds) {
    if (!effect_) return;
    std::size_t finished = 0;
    for (std::size_t j = 0; j < frameStates_.size(); ++j) {
        auto& state = frameStates_[j];
        if (state.finished) {
            ++finished;
            continue;
        }
        const auto& points = effect_->actors()[j]->points();
        const std::size_t index = state.stepIndex;
        state.time += seconds;
        if (state.time > points[index].time) {
            state.time -= points[index].time;
            state.stepIndex += 1;
            if (state.stepIndex >= points.size()) state.finished = true;
            apply(j, index);
        }
    }
    if (finished == frameStates_.size()) finish();
}

void QVFrameEffectView::finish() {
    if (link_) {
        link_->invalidate();
        link_.reset();
    }
    for (const auto& view : frameAnimViews_) view->removeFromSuperview();
}

void QVFrameEffectView::layoutSubviews() { layoutForSize(); }

void QVFrameEffectView::layoutForSize() {
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    const double top = h >= w ? 0 : h - 0.75 * w;
    for (std::size_t j = 0; j < frameViews_.size(); ++j) {
        auto& container = frameViews_[j];
        const double m = effect_->actors()[j]->coordinateWidth();
        container->setAnchorPoint({0, 0});
        container->setTransform(gfx::AffineTransform::identity());
        container->setFrame({0, top, m, m});
        container->setTransform(gfx::AffineTransform::scale(w / m, w / m));
    }
    adjustNumView();
}

void QVFrameEffectView::adjustNumView() {
    if (!numView_) return;
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    const auto screen = DeviceQVAdd::screenSize();
    auto frame = numView_->frame();
    const double bottom = h < w ? h : 0.75 * std::min(screen.width, screen.height);
    frame.origin = {w - frame.size.width, bottom - frame.size.height};
    numView_->setFrame(frame);
}

void QVFrameEffectView::didMoveToWindow() {
    ui::View::didMoveToWindow();
    didMoved();
}

void QVFrameEffectView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    didMoved();
}

void QVFrameEffectView::didMoved() {
    if (!link_) return;
    link_->setPaused(!(superview() && window()));
}
