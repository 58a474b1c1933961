#include "app/LaunchScreen/QVLAdView.h"

#include <chrono>

#include "app/LaunchScreen/QVLAdAsset.h"
#include "app/LaunchScreen/QVLUtility.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Timer.h"
#include "platform/base/URL.h"
#include "platform/gfx/Image.h"

std::shared_ptr<QVLAdView> QVLAdView::create(const gfx::Rect& frame, std::shared_ptr<QVLAdAsset> asset) {
    auto view = std::make_shared<QVLAdView>(frame, std::move(asset));
    view->setUp();
    return view;
}

QVLAdView::QVLAdView(const gfx::Rect& frame, std::shared_ptr<QVLAdAsset> asset)
    : ui::View(frame), asset_(std::move(asset)), imageView_(QVWebImageView::create()) {}

QVLAdView::~QVLAdView() {
    if (timer_) timer_->invalidate();
}

void QVLAdView::setUp() {
    imageView_->setFrame(bounds());
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    addSubview(imageView_);
    std::shared_ptr<gfx::Image> placeholder;
    if (auto path = QVLUtility::qv_ls_launchImagePath()) {
        auto image = gfx::Image::fromFile(*path);
        if (image) placeholder = *image;
    }
    std::weak_ptr<QVLAdView> weakSelf = std::static_pointer_cast<QVLAdView>(self());
    imageView_->loadCompletedAction = [weakSelf](QVWebImageView&, std::int64_t, bool failed) {
        if (auto strong = weakSelf.lock()) strong->loadEnded(failed);
    };
    const std::string url = asset_ && asset_->fullscreenURL() ? asset_->fullscreenURL()->absoluteString() : "";
    imageView_->setImageWithURL(url, placeholder, placeholder);
    // Nothing to load: as a failed load.
    if (url.empty()) loadEnded(true);
}

void QVLAdView::loadEnded(bool failed) {
    if (timer_) timer_->invalidate();
    double seconds = failed ? kFailedImageSeconds : (asset_ ? asset_->duration() : QVLAdAsset::kDuration);
    auto me = std::static_pointer_cast<QVLAdView>(self());
    // The timer holds the view until it fires.
    timer_ = base::Timer::scheduled(
        std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(seconds)), false,
        [me](base::Timer&) {
            me->timer_.reset();
            if (me->timeOutBlock) {
                auto block = me->timeOutBlock;
                block(*me);
            }
        });
}

void QVLAdView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesEnded(touches, event);
    if (clickedCoverBlock) {
        auto block = clickedCoverBlock;
        block(*this, asset_);
    }
}
