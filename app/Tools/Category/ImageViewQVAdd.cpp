#include "app/Tools/Category/ImageViewQVAdd.h"

#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"

std::shared_ptr<ui::ImageView> ImageViewQVAdd::copyImageView(const ui::ImageView& view) {
    auto copy = std::make_shared<ui::ImageView>(view.frame());
    copy->setImage(view.image());  // images never change, so sharing is copying
    copy->setFrame(view.frame());
    return copy;
}

void ImageViewQVAdd::setImageWithContentMode(ui::ImageView& view, std::shared_ptr<gfx::Image> image) {
    const bool narrower = image && image->size().width < view.frame().width();
    view.setContentMode(narrower ? ui::ContentMode::Center : ui::ContentMode::ScaleAspectFill);
    view.setImage(std::move(image));
}

void ImageViewQVAdd::setImageWithContentMode1(ui::ImageView& view, std::shared_ptr<gfx::Image> image) {
    view.setContentMode(ui::ContentMode::ScaleAspectFill);
    view.setImage(std::move(image));
}
