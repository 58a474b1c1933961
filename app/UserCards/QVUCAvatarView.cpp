#include "app/UserCards/QVUCAvatarView.h"

#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

bool userCardsImageURLAllowed(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

const char* userCardsGenderImageName(std::int64_t gender) { return gender == 1 ? "dynamic_sex_female" : "dynamic_sex_man"; }

std::shared_ptr<QVUCAvatarView> QVUCAvatarView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVUCAvatarView>(frame);
    view->setUp();
    return view;
}

QVUCAvatarView::QVUCAvatarView(const gfx::Rect& frame) : ui::View(frame) {}

void QVUCAvatarView::setUp() {
    setBackgroundColor(gfx::Color::clearColor());
    auto ring = ui::View::create(bounds());
    ring->setBackgroundColor(gfx::Color::whiteColor());
    addSubview(ring);
    backgroundView_ = ring;
    auto image = QVWebImageView::create(bounds().insetBy(3, 3));
    image->setContentMode(ui::ContentMode::ScaleAspectFill);
    image->setClipsToBounds(true);
    image->setImage(ImageResource::QVImageNamed("gift_candy_none"));
    addSubview(image);
    imageView_ = image;
    double side = 12 * ui::Screen::main().scale() / 2;
    auto badge = ui::ImageView::create(nullptr);
    badge->setFrame({0, 0, side, side});
    badge->setContentMode(ui::ContentMode::ScaleAspectFill);
    addSubview(badge);
    attachmentView_ = badge;
}

void QVUCAvatarView::setAvatarURL(const std::string& url) {
    auto image = imageView_.lock();
    if (!image) return;
    auto placeholder = ImageResource::QVImageNamed("gift_candy_none");
    if (!userCardsImageURLAllowed(url)) {
        image->setImage(placeholder);
        return;
    }
    image->setImageWithURL(url, placeholder, placeholder);
}

void QVUCAvatarView::setGender(std::int64_t gender) {
    if (auto badge = attachmentView_.lock()) badge->setImage(ImageResource::QVImageNamed(userCardsGenderImageName(gender)));
}

void QVUCAvatarView::layoutSubviews() {
    const gfx::Rect b = bounds();
    if (auto ring = backgroundView_.lock()) {
        ring->setFrame(b);
        ring->setCornerRadius(b.width() / 2);
    }
    if (auto image = imageView_.lock()) {
        image->setFrame(b.insetBy(3, 3));
        image->setCornerRadius(image->bounds().width() / 2);
    }
    if (auto badge = attachmentView_.lock()) {
        gfx::Rect f = badge->frame();
        badge->setFrame({b.width() - 3 - f.width(), b.height() - 3 - f.height(), f.width(), f.height()});
    }
}
