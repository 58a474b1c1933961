#include "app/FansGroup/PhotoPicker/QVPhotoListCell.h"

#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/PhotoPicker/QVPhotoPickerProtocols.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/LUtility.h"
#include "platform/gfx/Image.h"
#include "platform/media/PhotoAsset.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kPhotoListCellMarkSide = 35;
}  // namespace

QVPhotoListCell::QVPhotoListCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {}

void QVPhotoListCell::build() {
    if (imageView_) return;
    imageView_ = ui::ImageView::create(nullptr);
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    contentView()->addSubview(imageView_);

    selectButton_ = ui::Button::create(ui::ButtonType::Custom);
    selectButton_->setImage(ImageResource::imageForKey("sendPhoto_unselect"), ui::ControlState::Normal);
    selectButton_->setImage(ImageResource::imageForKey("sendPhoto_select"), ui::ControlState::Selected);
    std::weak_ptr<QVPhotoListCell> weak = std::static_pointer_cast<QVPhotoListCell>(sharedView());
    selectButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto cell = weak.lock();
        if (!cell) return;
        if (auto delegate = cell->my_delegate_.lock()) delegate->didSelected(*cell);
    });
    contentView()->addSubview(selectButton_);

    camraImageView_ = ui::ImageView::create(ImageResource::imageForKey("camera"));
    contentView()->addSubview(camraImageView_);
    camraLabel_ = ui::Label::create({});
    camraLabel_->setText("拍摄");
    camraLabel_->setFont(typeset::Font::systemFont(13));
    camraLabel_->setTextColor(gfx::Color::blackColor());
    camraLabel_->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(camraLabel_);
}

void QVPhotoListCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (!imageView_) return;
    const double W = bounds().width();
    const double H = bounds().height();
    imageView_->setFrame({0, 0, W, H});
    selectButton_->setFrame({W - kPhotoListCellMarkSide, 0, kPhotoListCellMarkSide, kPhotoListCellMarkSide});
    const double iconTop = (H - 19 - 8 - 20) / 2;
    camraImageView_->setFrame({(W - 22) / 2, iconTop, 22, 19});
    camraLabel_->setFrame({0, iconTop + 19 + 8, W, 20});
}

void QVPhotoListCell::setObject(base::ObjectPtr object) {
    build();
    object_ = std::move(object);
    if (auto record = std::dynamic_pointer_cast<QVALAsset>(object_)) {
        imageView_->setImage(record->imageFromCamera() ? record->imageFromCamera()
                             : record->asset()     ? record->asset()->thumbnail()
                                                   : nullptr);
        selectButton_->setHidden(!record->isMultipleSelected());
        selectButton_->setSelected(record->isSlected());
        camraImageView_->setHidden(true);
        camraLabel_->setHidden(true);
    } else {
        imageView_->setImage(std::dynamic_pointer_cast<gfx::Image>(object_));
        selectButton_->setHidden(true);
        camraImageView_->setHidden(false);
        camraLabel_->setHidden(false);
    }
    setNeedsLayout();
}

void QVPhotoListCell::playAnimation() {
    setObject(object_);
    if (auto pop = LUtility::selectAnimation()) selectButton_->addAnimation(*pop, "heartbeat");
}
