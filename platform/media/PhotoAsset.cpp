#include "platform/media/PhotoAsset.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include <sys/stat.h>

#include "platform/base/Error.h"
#include "platform/gfx/BoundedDecoding.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageDecoding.h"

namespace media {
namespace {

std::atomic<double> photoScreenPixels{1334};

// Header bytes enough for the dimensions of nearly every file (EXIF blocks
// with a preview come first in JPEG files); the whole file otherwise.
constexpr std::size_t kPhotoHeaderProbe = 256 * 1024;

base::Error photoFileError(const std::filesystem::path& path, const std::string& what) {
    return base::Error("media.photos", 1, what + ": " + path.filename().string());
}

std::vector<std::uint8_t> readPhotoFile(const std::filesystem::path& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::vector<std::uint8_t> bytes(limit);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return bytes;
}

std::shared_ptr<gfx::Image> boundedPhotoImage(const std::filesystem::path& path, double maxPixels) {
    auto bytes = readPhotoFile(path, static_cast<std::size_t>(std::filesystem::file_size(path)));
    auto decoded = gfx::decodeImageBounded(bytes, maxPixels);
    if (!decoded) return nullptr;
    return gfx::Image::withBitmap(std::move(decoded->bitmap), 1, decoded->info.orientation);
}

} // namespace

std::shared_ptr<PhotoAsset> PhotoAsset::atPath(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    auto header = readPhotoFile(path, kPhotoHeaderProbe);
    auto format = gfx::sniffImageFormat(header);
    if (format != gfx::ImageFormat::Jpeg && format != gfx::ImageFormat::Png) return nullptr;
    auto imageInfo = gfx::readImageInfo(header);
    if (!imageInfo && static_cast<std::uint64_t>(info.st_size) > header.size()) {
        header = readPhotoFile(path, static_cast<std::size_t>(info.st_size));
        imageInfo = gfx::readImageInfo(header);
    }
    auto asset = std::make_shared<PhotoAsset>(ConstructionKey());
    asset->path_ = path;
    asset->size_ = static_cast<std::uint64_t>(info.st_size);
    asset->date_ = static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
    if (imageInfo) {
        asset->dimensions_ = gfx::Size{static_cast<double>(imageInfo->width), static_cast<double>(imageInfo->height)};
        asset->orientation_ = imageInfo->orientation;
    }
    return asset;
}

std::string PhotoAsset::url() const { return "file://" + path_.string(); }

bool PhotoAsset::isEdited() const {
    std::error_code ignored;
    auto sidecar = path_;
    sidecar += ".xmp";
    return std::filesystem::exists(sidecar, ignored);
}

base::Result<std::size_t> PhotoAsset::getBytes(std::uint8_t* buffer, std::uint64_t offset, std::size_t length) const {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return photoFileError(path_, std::string("cannot open the picture (") + std::strerror(errno) + ")");
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in) return photoFileError(path_, "cannot seek in the picture");
    in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(length));
    const auto count = static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount()));
    if (count < length && in.bad()) return photoFileError(path_, "the picture could not be read");
    return count;
}

std::shared_ptr<gfx::Image> PhotoAsset::fullScreenImage() const {
    return boundedPhotoImage(path_, screenPixelSize());
}

std::shared_ptr<gfx::Image> PhotoAsset::thumbnail(int side) const {
    auto bytes = readPhotoFile(path_, static_cast<std::size_t>(size_));
    // Decode just big enough that the shorter side covers the square.
    double bound = side;
    if (dimensions_ && dimensions_->width > 0 && dimensions_->height > 0) {
        const double shorter = std::min(dimensions_->width, dimensions_->height);
        const double longer = std::max(dimensions_->width, dimensions_->height);
        bound = std::ceil(side * longer / shorter);
    }
    auto decoded = gfx::decodeImageBounded(bytes, bound);
    if (!decoded) return nullptr;
    const gfx::Bitmap& whole = decoded->bitmap;
    const int edge = std::min({side, whole.width(), whole.height()});
    gfx::Bitmap square(edge, edge);
    const int left = (whole.width() - edge) / 2;
    const int top = (whole.height() - edge) / 2;
    for (int y = 0; y < edge; ++y) {
        std::memcpy(square.mutableData() + std::ptrdiff_t(y) * square.stride(),
                    whole.data() + std::ptrdiff_t(y + top) * whole.stride() + std::ptrdiff_t(left) * 4,
                    std::size_t(edge) * 4);
    }
    square.markDirty();
    return gfx::Image::withBitmap(std::move(square), 1, decoded->info.orientation);
}

void PhotoAsset::setScreenPixelSize(double pixels) { photoScreenPixels.store(pixels); }

double PhotoAsset::screenPixelSize() { return photoScreenPixels.load(); }

} // namespace media
