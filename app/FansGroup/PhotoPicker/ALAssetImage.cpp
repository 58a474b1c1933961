#include "app/FansGroup/PhotoPicker/ALAssetImage.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/gfx/BoundedDecoding.h"
#include "platform/gfx/Image.h"
#include "platform/media/PhotoAsset.h"

namespace {
constexpr std::uint64_t kALAssetLargestFileBytes = 256ull << 20;
}  // namespace

std::shared_ptr<gfx::Image> fullSizeImage(const media::PhotoAsset& asset) {
    return imageForMaxSize(asset, kALAssetFullSizePixels);
}

std::shared_ptr<gfx::Image> fullScreenImage(const media::PhotoAsset& asset) { return asset.fullScreenImage(); }

std::shared_ptr<gfx::Image> imageForMaxSize(const media::PhotoAsset& asset, double maxSize) {
    if (asset.isEdited()) return fullScreenImage(asset);
    if (auto image = originImageForMaxSize(asset, maxSize)) return image;
    return fullScreenImage(asset);
}

double maxPixelSizeForPicture(double w, double h, double maxSize) {
    if (w <= 0 || h <= 0) return maxSize;
    double tw = maxSize, th = maxSize;
    if (w / h >= kALAssetLongPictureRatio || h / w >= kALAssetLongPictureRatio) {
        if (w > kALAssetFullSizePixels) {
            tw = kALAssetFullSizePixels;
            th = h / w * kALAssetFullSizePixels;
        } else {
            tw = w;
            th = h;
        }
    }
    if (th > kALAssetTallestPixels) {
        th = kALAssetTallestPixels;
        tw = w * kALAssetTallestPixels / h;
    }
    return std::max(tw, th);
}

std::shared_ptr<gfx::Image> originImageForMaxSize(const media::PhotoAsset& asset, double maxSize) {
    const auto started = std::chrono::steady_clock::now();
    std::shared_ptr<gfx::Image> result;
    std::vector<std::uint8_t> bytes;
    bool whole = false;
    // A file beyond any picture's size is not read: no buffer, no data.
    if (asset.size() <= kALAssetLargestFileBytes) bytes.resize(static_cast<std::size_t>(asset.size()));
    if (!bytes.empty()) {
        auto read = asset.getBytes(bytes.data(), 0, bytes.size());
        if (!read) {
            spdlog::info("读取照片错误 {}", read.error().description());
        } else if (*read < bytes.size()) {
            // A short read is a failed decode: a cut picture is never shown.
            spdlog::info("读取照片错误 {} of {} bytes", *read, bytes.size());
        } else {
            whole = true;
        }
    }
    if (whole) {
        double w = 0, h = 0;
        if (auto dimensions = asset.dimensions()) {
            w = dimensions->width;
            h = dimensions->height;
        }
        const double bound = maxPixelSizeForPicture(w, h, maxSize);
        if (auto decoded = gfx::decodeImageBounded(bytes, bound)) {
            result = gfx::Image::withBitmap(std::move(decoded->bitmap), asset.scale(), asset.orientation());
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (result) spdlog::info("读入的原始图片大小为：{} x {}", result->size().width, result->size().height);
    spdlog::info("maxSize {:f} 图片读入的时间为 {:f}", maxSize, seconds);
    return result;
}
