#pragma once

// A sequence of image files as an image that QVAnimatedImageView plays, each
// frame with its own duration. The image itself is the first frame at scale 1
// (sizes are in pixels). Its bytes per frame are those of the largest frame.

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/Tools/QVAnimatedImage.h"
#include "platform/gfx/Image.h"

class QVFrameImage : public gfx::Image, public QVAnimatedImage {
    QV_CLASS(QVFrameImage, gfx::Image)
public:
    QVFrameImage() = default;

    // Null unless both lists are non-empty and as long as each other, and the first file reads.
    static std::shared_ptr<QVFrameImage> create(std::vector<std::filesystem::path> paths,
                                                std::vector<double> durations);
    static std::shared_ptr<QVFrameImage> create(std::vector<std::filesystem::path> paths, double duration);

    // An image file's pixel size read from its header, without decoding.
    static std::optional<gfx::Size> pixelSizeOfFile(const std::filesystem::path& path);

    // Loops without end while set (the default), else plays once.
    bool repeat() const { return repeat_; }
    void setRepeat(bool repeat) { repeat_ = repeat; }

    std::uint64_t animatedImageCount() const override { return paths_.size(); }
    std::uint64_t animatedImageRepeatCount() const override { return repeat_ ? 0 : 1; }
    std::uint64_t animatedImageBytesPerFrame() const override;
    std::shared_ptr<gfx::Image> animatedImageAtIndex(std::uint64_t index) const override;
    double animatedImageDurationAtIndex(std::uint64_t index) const override;

private:
    std::vector<std::filesystem::path> paths_;
    std::vector<double> durations_;
    bool repeat_ = true;
    double largestFramePixels_ = 0;
};
