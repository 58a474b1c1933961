#include "app/FansGroup/Wall/QVAvatarRefreshView.h"

#include <algorithm>
#include <numbers>

#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/gfx/Path.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ShapeView.h"

namespace {
constexpr const char* kRotateKey = "rotate";
}

std::shared_ptr<QVAvatarRefreshView> QVAvatarRefreshView::create(const gfx::Rect& frame) {
    gfx::Rect given = frame;
    if (given.width() == 0 || given.height() == 0) given = {given.origin.x, given.origin.y, kSide, kSide};
    auto view = std::make_shared<QVAvatarRefreshView>(given);
    view->build();
    return view;
}

QVAvatarRefreshView::QVAvatarRefreshView(const gfx::Rect& frame) : ui::View(frame) {}

void QVAvatarRefreshView::build() {
    avatarBackView_ = ui::View::create();
    avatarBackView_->setClipsToBounds(true);
    avatarBackView_->setBackgroundColor(gfx::Color::fromWhite(0.973, 0.4));
    progressLayer_ = ui::ShapeView::create();
    progressLayer_->setLineJoin(gfx::LineJoin::Round);
    progressLayer_->setLineCap(gfx::LineCap::Round);
    progressLayer_->setFillColor(gfx::Color::clearColor());
    progressLayer_->setStrokeColor(gfx::Color::whiteColor());
    progressLayer_->setUserInteractionEnabled(false);
    indicatorView_ = ui::ImageView::create(ImageResource::imageForKey("loading_funswall"));
    indicatorView_->setAlpha(0);
    avatarView_ = QVWebImageView::create();
    avatarView_->setBackgroundColor(gfx::Color::fromWhite(0.91, 0.14));
    avatarView_->setClipsToBounds(true);
    avatarView_->setIgnoreHolder(true);
    addSubview(avatarBackView_);
    addSubview(progressLayer_);
    addSubview(indicatorView_);
    addSubview(avatarView_);
    built_ = true;
    doLayout();
}

void QVAvatarRefreshView::setFrame(const gfx::Rect& frame) {
    const bool resized = frame.size != this->frame().size;
    ui::View::setFrame(frame);
    if (resized && built_) doLayout();
}

void QVAvatarRefreshView::doLayout() {
    const auto size = bounds().size;
    avatarBackView_->setFrame({0, 0, size.width, size.height});
    avatarBackView_->setCornerRadius(size.width / 2);
    gfx::Path ring;
    ring.addArc({size.width / 2, size.height / 2}, size.width / 2 - 2.2, -std::numbers::pi / 2,
                3 * std::numbers::pi / 2, true);
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    progressLayer_->setFrame({0, 0, size.width, size.height});
    progressLayer_->setLineWidth(3.2);
    progressLayer_->setPath(ring);
    progressLayer_->setStrokeStart(0);
    progressLayer_->setStrokeEnd(0);
    ui::Transaction::commit();
    const auto back = avatarBackView_->frame();
    indicatorView_->setBounds({0, 0, size.width + 4.5, size.height + 4.5});
    indicatorView_->setCenter(avatarBackView_->center());
    avatarView_->setFrame({back.origin.x + 4, back.origin.y + 4, back.width() - 8, back.height() - 8});
    avatarView_->setCornerRadius(avatarView_->frame().width() / 2);
}

void QVAvatarRefreshView::setProgress(double progress, bool animated) {
    progress_ = progress > 1 ? 1 : (progress <= 0 ? 0 : progress);
    auto apply = [this] {
        progressLayer_->setStrokeEnd(progress_);
        progressLayer_->setStrokeColor(progress_ <= 0.0001 ? gfx::Color::clearColor() : gfx::Color::whiteColor());
    };
    if (animated) {
        apply();
        return;
    }
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    apply();
    ui::Transaction::commit();
}

void QVAvatarRefreshView::startRefresh() {
    isRefresh_ = true;
    progressLayer_->setHidden(true);
    indicatorView_->removeAnimationForKey(kRotateKey);
    indicatorView_->setTransform(gfx::AffineTransform::identity());
    auto indicator = indicatorView_;
    ui::View::animate(0.2, 0, ui::AnimationOptions::BeginFromCurrentState, [indicator] { indicator->setAlpha(1); });
    ui::BasicAnimation turn("transform.rotation.z");
    turn.fromValue = 0.0;
    turn.toValue = 2 * std::numbers::pi;
    turn.duration = 0.5;
    turn.repeatCount = 9999;
    indicatorView_->addAnimation(turn, kRotateKey);
}

void QVAvatarRefreshView::endRefresh() {
    isRefresh_ = false;
    setProgress(0, false);
    auto indicator = indicatorView_;
    auto ring = progressLayer_;
    ui::View::animate(
        0.2, 0, ui::AnimationOptions::BeginFromCurrentState, [indicator] { indicator->setAlpha(0); },
        [indicator, ring](bool finished) {
            if (!finished) return;
            ring->setHidden(false);
            indicator->removeAnimationForKey(kRotateKey);
        });
}

void QVAvatarRefreshView::setIsRefresh(bool refresh) {
    if (refresh == isRefresh_) return;
    if (refresh)
        startRefresh();
    else
        endRefresh();
}
