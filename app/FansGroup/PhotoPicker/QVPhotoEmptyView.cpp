#include "app/FansGroup/PhotoPicker/QVPhotoEmptyView.h"

#include "app/Tools/Category/ImageResource.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<QVPhotoEmptyView> QVPhotoEmptyView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVPhotoEmptyView>(frame);
    view->build();
    return view;
}

QVPhotoEmptyView::QVPhotoEmptyView(const gfx::Rect& frame) : ui::View(frame) {}

void QVPhotoEmptyView::build() {
    const double W = bounds().width();
    const double H = bounds().height();
    titleLabel_ = ui::Label::create({0, 0, W, 20});
    titleLabel_->setText("岚屿没有权限访问您的照片");
    // A bold sans in place of the phone's bold Helvetica.
    titleLabel_->setFont(typeset::Font::boldSystemFont(16));
    titleLabel_->setTextColor(gfx::Color::fromRgb(0x424448));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(titleLabel_);

    auto image = ImageResource::imageForKey("empty_camera");
    const gfx::Size imageSize = image ? image->size() : gfx::Size{};
    imageView_ = ui::ImageView::create(image);
    imageView_->setFrame({0, H - imageSize.height, imageSize.width, imageSize.height});
    addSubview(imageView_);

    descLabel_ = ui::Label::create({20, 20, W - 40, std::max(0.0, H - 20 - imageSize.height)});
    descLabel_->setText("请进入系统设置>隐私>照片以允许岚屿访问您的照片");
    descLabel_->setFont(typeset::Font::systemFont(14));
    descLabel_->setTextColor(gfx::Color::fromRgb(0x9D9E9F));
    descLabel_->setTextAlignment(ui::TextAlignment::Center);
    descLabel_->setNumberOfLines(2);
    addSubview(descLabel_);
}
