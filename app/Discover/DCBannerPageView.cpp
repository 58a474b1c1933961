#include "app/Discover/DCBannerPageView.h"

#include "app/Discover/DCBannerObject.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/gfx/Color.h"

std::shared_ptr<DCBannerPageView> DCBannerPageView::create(const gfx::Rect& frame) {
    auto page = std::make_shared<DCBannerPageView>(frame);
    page->image_ = QVWebImageView::create({0, 0, frame.width(), frame.height()});
    page->image_->setContentMode(ui::ContentMode::ScaleAspectFill);
    page->image_->setClipsToBounds(true);
    page->image_->setUserInteractionEnabled(false);
    page->setBackgroundColor(gfx::Color::fromRgb(0xDDDDDD));
    page->setClipsToBounds(true);
    page->addSubview(page->image_);
    return page;
}

DCBannerPageView::DCBannerPageView(const gfx::Rect& frame) : BaseCycleScrollViewContentView(frame) {}

void DCBannerPageView::setObject(base::ObjectPtr object) {
    BaseCycleScrollViewContentView::setObject(object);
    auto banner = base::as<DCBannerObject>(object);
    if (banner && image_) image_->setImageWithURL(banner->image);
}

void DCBannerPageView::layoutSubviews() {
    BaseCycleScrollViewContentView::layoutSubviews();
    if (image_) image_->setFrame(bounds());
}
