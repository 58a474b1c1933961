#pragma once

#include <memory>

#include "platform/base/Object.h"

namespace gfx {
class Image;
}
namespace media {
class PhotoAsset;
}

// A picked picture as the picker screens, the preview and the composer pass
// it around: a library picture or a photo just taken. Identity is the object's.
class QVALAsset : public base::Object {
public:
    static std::shared_ptr<QVALAsset> initWithAsset(std::shared_ptr<media::PhotoAsset> asset);
    // A camera photo starts selected.
    static std::shared_ptr<QVALAsset> initWithFromCameraImage(std::shared_ptr<gfx::Image> image);

    const std::shared_ptr<media::PhotoAsset>& asset() const { return asset_; }
    void setAsset(std::shared_ptr<media::PhotoAsset> asset) { asset_ = std::move(asset); }
    bool isSlected() const { return isSlected_; }
    void setIsSlected(bool selected) { isSlected_ = selected; }
    bool isMultipleSelected() const { return isMultipleSelected_; }
    void setIsMultipleSelected(bool multiple) { isMultipleSelected_ = multiple; }
    const std::shared_ptr<gfx::Image>& imageFromCamera() const { return imageFromCamera_; }
    void setImageFromCamera(std::shared_ptr<gfx::Image> image) { imageFromCamera_ = std::move(image); }

    // What is shown full size or sent: the camera photo, else the library
    // picture bounded to 1204 pixels.
    std::shared_ptr<gfx::Image> image() const;

    QVALAsset() = default;

private:
    std::shared_ptr<media::PhotoAsset> asset_;
    bool isSlected_ = false;
    bool isMultipleSelected_ = false;
    std::shared_ptr<gfx::Image> imageFromCamera_;
};
