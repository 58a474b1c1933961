#include "app/Room/Vote/QVProgressView.h"

#include <algorithm>

#include "app/Tools/Category/ImageResource.h"
#include "platform/ui/ImageView.h"

std::shared_ptr<QVProgressView> QVProgressView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVProgressView>(frame);
    view->addSubview(view->trackView_);
    view->addSubview(view->progressView_);
    view->addSubview(view->progressImageView_);
    return view;
}

QVProgressView::QVProgressView(const gfx::Rect& frame) : ui::View(frame) {
    const double h = frame.height();
    trackView_ = std::make_shared<ui::View>(bounds());
    trackView_->setCornerRadius(h / 2);
    progressView_ = std::make_shared<ui::View>(bounds());
    progressView_->setCornerRadius(h / 2);
    progressImageView_ = std::make_shared<ui::ImageView>(gfx::Rect{0, (h - 7) / 2, 2, 7});
    progressImageView_->setImage(ImageResource::imageForKey("vote_progress"));
    setCornerRadius(h / 2);
    setBackgroundColor(gfx::Color::clearColor());
}

void QVProgressView::setProgress(float progress) {
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    setNeedsLayout();
    layoutIfNeeded();
}

void QVProgressView::setProgressTintColor(const gfx::Color& color) { progressView_->setBackgroundColor(color); }

void QVProgressView::setTrackTintColor(const gfx::Color& color) { trackView_->setBackgroundColor(color); }

void QVProgressView::setBarCornerRadius(std::int64_t radius) {
    setCornerRadius(static_cast<double>(radius));
    trackView_->setCornerRadius(static_cast<double>(radius));
    progressView_->setCornerRadius(static_cast<double>(radius));
}

void QVProgressView::layoutSubviews() {
    ui::View::layoutSubviews();
    const gfx::Rect b = bounds();
    trackView_->setFrame(b);
    progressView_->setFrame({0, 0, b.width() * progress_, b.height()});
    progressImageView_->setFrame({0, (b.height() - 7) / 2, 2, 7});
}
