#include "app/FansGroup/Publish/QVpublishImageCell.h"

#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/gfx/Image.h"
#include "platform/media/PhotoAsset.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kPublishCellAddLineHeight = 20;
constexpr double kPublishCellAddLineGap = 8;
} // namespace

QVpublishImageCell::QVpublishImageCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {}

void QVpublishImageCell::build() {
    if (imageView_) return;
    imageView_ = ui::ImageView::create(nullptr);
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    contentView()->addSubview(imageView_);

    closeButton_ = ui::Button::create(ui::ButtonType::Custom);
    closeButton_->setImage(ImageResource::imageForKey("publish_photo_delete"), ui::ControlState::Normal);
    std::weak_ptr<QVpublishImageCell> weak = std::static_pointer_cast<QVpublishImageCell>(sharedView());
    closeButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto cell = weak.lock()) cell->tapClose();
    });
    contentView()->addSubview(closeButton_);

    addImageView_ = ui::ImageView::create(ImageResource::imageForKey("publish_add"));
    contentView()->addSubview(addImageView_);
    addLabel_ = ui::Label::create({});
    addLabel_->setText("添加照片");
    addLabel_->setFont(typeset::Font::systemFont(13));
    addLabel_->setTextAlignment(ui::TextAlignment::Center);
    addLabel_->setTextColor(QVColorFromHex(0x9d9f9e));
    contentView()->addSubview(addLabel_);
}

void QVpublishImageCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (!imageView_) return;
    const double width = bounds().width();
    const double height = bounds().height();
    imageView_->setFrame({0, 0, width, height});
    closeButton_->setFrame({width - kCloseMargin - kCloseSide, kCloseMargin, kCloseSide, kCloseSide});
    gfx::Size icon;
    if (const auto& image = addImageView_->image()) icon = image->size();
    const double iconTop = (height - icon.height - 28) / 2;
    addImageView_->setFrame({(width - icon.width) / 2, iconTop, icon.width, icon.height});
    addLabel_->setFrame({0, iconTop + icon.height + kPublishCellAddLineGap, width, kPublishCellAddLineHeight});
}

void QVpublishImageCell::setObject(base::ObjectPtr object) {
    build();
    object_ = std::move(object);
    if (auto record = std::dynamic_pointer_cast<QVALAsset>(object_)) {
        imageView_->setImage(record->imageFromCamera() ? record->imageFromCamera()
                             : record->asset()     ? record->asset()->thumbnail()
                                                   : nullptr);
        closeButton_->setHidden(false);
        addImageView_->setHidden(true);
        addLabel_->setHidden(true);
    } else {
        imageView_->setImage(std::dynamic_pointer_cast<gfx::Image>(object_));
        closeButton_->setHidden(true);
        addImageView_->setHidden(false);
        addLabel_->setHidden(false);
    }
    setNeedsLayout();
}

void QVpublishImageCell::tapClose() {
    // The block may drop this cell's object from the grid: keep both for the call.
    auto object = object_;
    auto block = closeBlock_;
    if (block && object) block(object);
}
