#pragma once

// Pictures of a library asset, decoded no larger than they are shown.

#include <memory>

namespace gfx {
class Image;
}
namespace media {
class PhotoAsset;
}

inline constexpr double kALAssetFullSizePixels = 1204;
inline constexpr double kALAssetLongPictureRatio = 2.9;
inline constexpr double kALAssetTallestPixels = 12040;

// imageForMaxSize(1204).
std::shared_ptr<gfx::Image> fullSizeImage(const media::PhotoAsset& asset);
std::shared_ptr<gfx::Image> fullScreenImage(const media::PhotoAsset& asset);
// The full-screen image of an edited picture (it carries the edits); else the
// bounded decode of the file, or the full-screen image when that fails.
std::shared_ptr<gfx::Image> imageForMaxSize(const media::PhotoAsset& asset, double maxSize);
// The stored file read whole and decoded within the bound: long pictures
// (a side ratio of 2.9 or more) keep their width up to 1204 pixels, others
// fit in `maxSize`; nothing is taller than 12040 pixels. Nothing when the file
// cannot be read whole or decoded.
std::shared_ptr<gfx::Image> originImageForMaxSize(const media::PhotoAsset& asset, double maxSize);
// The longer side the bounded decode of a w × h picture aims at.
double maxPixelSizeForPicture(double width, double height, double maxSize);
