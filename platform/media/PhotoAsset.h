#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Result.h"
#include "platform/gfx/ImageOrientation.h"
#include "platform/gfx/Size.h"

namespace gfx {
class Image;
}

namespace media {

// One picture of the photo library: a file in an album folder. Its identity
// is its file name and date; its pixel size and orientation come from the
// header; a sidecar "<name>.xmp" marks a picture edited elsewhere.
class PhotoAsset {
public:
    // Nothing for a file that is no picture this library shows.
    static std::shared_ptr<PhotoAsset> atPath(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return path_; }
    // "file://" and the path: its last component names the picture.
    std::string url() const;
    std::string fileName() const { return path_.filename().string(); }
    // Seconds since 1970 (the file time, to the nanosecond).
    double date() const { return date_; }
    std::uint64_t size() const { return size_; }
    // Pixels as stored.
    std::optional<gfx::Size> dimensions() const { return dimensions_; }
    gfx::ImageOrientation orientation() const { return orientation_; }
    double scale() const { return 1; }
    bool isEdited() const;

    // Reads up to `length` bytes at `offset`; the count read, or the error.
    base::Result<std::size_t> getBytes(std::uint8_t* buffer, std::uint64_t offset, std::size_t length) const;

    // The picture fitted to the screen's pixels (the edited look for an edited one).
    std::shared_ptr<gfx::Image> fullScreenImage() const;
    // A square crop of the middle, `side` pixels.
    std::shared_ptr<gfx::Image> thumbnail(int side = kThumbnailSide) const;

    static constexpr int kThumbnailSide = 150;
    // The longer side of the screen in pixels; full-screen images fit in a square of it.
    static void setScreenPixelSize(double pixels);
    static double screenPixelSize();

    // Made only by atPath: only this class can make the key.
    class ConstructionKey {
        ConstructionKey() = default;
        friend class PhotoAsset;
    };
    explicit PhotoAsset(ConstructionKey) {}

private:

    std::filesystem::path path_;
    double date_ = 0;
    std::uint64_t size_ = 0;
    std::optional<gfx::Size> dimensions_;
    gfx::ImageOrientation orientation_ = gfx::ImageOrientation::Up;
};

} // namespace media
