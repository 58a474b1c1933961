#include "app/FansGroup/PhotoPicker/QVALAsset.h"

#include "app/FansGroup/PhotoPicker/ALAssetImage.h"

std::shared_ptr<QVALAsset> QVALAsset::initWithAsset(std::shared_ptr<media::PhotoAsset> asset) {
    auto record = std::make_shared<QVALAsset>();
    record->asset_ = std::move(asset);
    return record;
}

std::shared_ptr<QVALAsset> QVALAsset::initWithFromCameraImage(std::shared_ptr<gfx::Image> image) {
    auto record = std::make_shared<QVALAsset>();
    record->isSlected_ = true;
    record->imageFromCamera_ = std::move(image);
    return record;
}

std::shared_ptr<gfx::Image> QVALAsset::image() const {
    if (imageFromCamera_) return imageFromCamera_;
    return asset_ ? fullSizeImage(*asset_) : nullptr;
}
