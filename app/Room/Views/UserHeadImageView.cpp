#include "app/Room/Views/UserHeadImageView.h"

#include "app/Tools/Category/ImageResource.h"
#include "platform/webimage/ImageManager.h"

std::shared_ptr<UserHeadImageView> UserHeadImageView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<UserHeadImageView>(frame);
    view->headBgImageView_ = std::make_shared<ui::ImageView>(view->bounds());
    view->addSubview(view->headBgImageView_);
    return view;
}

UserHeadImageView::UserHeadImageView(const gfx::Rect& frame) : ui::ImageView(frame) {}

UserHeadImageView::~UserHeadImageView() {
    if (load_) load_->cancel();
}

void UserHeadImageView::load(const std::string& url) {
    if (load_) load_->cancel();
    std::weak_ptr<UserHeadImageView> weak = std::static_pointer_cast<UserHeadImageView>(sharedView());
    load_ = webimage::ImageManager::shared().loadImage(
        url, 0, [weak](std::shared_ptr<gfx::Image> image, std::optional<base::Error>, webimage::CacheKind, const std::string&) {
            auto self = weak.lock();
            if (self && image) self->setImage(std::move(image));
        });
}

void UserHeadImageView::setManImage(const std::string& url) { setHeadImage(url, 0); }

void UserHeadImageView::setWomaImage(const std::string& url) { setHeadImage(url, 1); }

void UserHeadImageView::setHeadImage(const std::string& url, std::int64_t gender) {
    headBgImageView_->setImage(ImageResource::imageForKey(gender == 0 ? "man_head_bgImage" : "woman_head_bgImage"));
    load(url);
}

void UserHeadImageView::setEmpty() {
    if (load_) load_->cancel();
    setImage(nullptr);
    headBgImageView_->setImage(nullptr);
}

void UserHeadImageView::setDefaultImage(std::shared_ptr<gfx::Image> image) {
    if (load_) load_->cancel();
    setImage(std::move(image));
    headBgImageView_->setImage(nullptr);
}
