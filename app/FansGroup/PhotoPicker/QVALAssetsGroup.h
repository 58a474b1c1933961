#pragma once

#include <memory>
#include <vector>

#include "platform/base/Object.h"

class QVALAsset;
namespace media {
class PhotoAlbum;
}

// An album of the picker, with the camera photos taken while it was shown.
class QVALAssetsGroup : public base::Object {
public:
    static std::shared_ptr<QVALAssetsGroup> initWithGroup(std::shared_ptr<media::PhotoAlbum> group);
    QVALAssetsGroup() = default;

    const std::shared_ptr<media::PhotoAlbum>& group() const { return group_; }
    void setGroup(std::shared_ptr<media::PhotoAlbum> group) { group_ = std::move(group); }
    // Oldest first.
    std::vector<std::shared_ptr<QVALAsset>>& cameraAssets() { return cameraAssets_; }
    const std::vector<std::shared_ptr<QVALAsset>>& cameraAssets() const { return cameraAssets_; }

private:
    std::shared_ptr<media::PhotoAlbum> group_;
    std::vector<std::shared_ptr<QVALAsset>> cameraAssets_;
};
