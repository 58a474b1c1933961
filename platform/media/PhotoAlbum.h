#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace gfx {
class Image;
}

namespace media {

class PhotoAsset;

// Album kinds as the phone's library numbers them.
inline constexpr int kPhotoAlbumTypeAlbum = 2;
inline constexpr int kPhotoAlbumTypeSavedPhotos = 16;
inline constexpr int kPhotoAlbumTypePhotoStream = 32;
inline constexpr int kPhotoAlbumTypeAll = 0x3F;

// Which pictures an album lists; the library has only photos, so both filters
// list every picture.
enum class PhotoAssetsFilter { AllPhotos, AllAssets };

// One folder of the library. Its pictures are read when asked, newest first.
class PhotoAlbum {
public:
    PhotoAlbum(std::filesystem::path folder, int type);

    std::string name() const { return folder_.filename().string(); }
    int type() const { return type_; }
    const std::filesystem::path& folder() const { return folder_; }
    PhotoAssetsFilter filter() const { return filter_; }
    void setAssetsFilter(PhotoAssetsFilter filter) { filter_ = filter; }

    // Newest first; ties in file name order.
    std::vector<std::shared_ptr<PhotoAsset>> assets() const;
    std::size_t numberOfAssets() const { return assets().size(); }
    // The newest picture's thumbnail; nothing for an empty album.
    std::shared_ptr<gfx::Image> posterImage() const;

private:
    std::filesystem::path folder_;
    int type_;
    PhotoAssetsFilter filter_ = PhotoAssetsFilter::AllAssets;
};

} // namespace media
