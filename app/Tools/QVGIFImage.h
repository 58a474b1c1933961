#pragma once

// A GIF as an image that QVAnimatedImageView plays: the image itself is the
// first frame; the other frames are decoded on demand from the GIF bytes, so
// only the frames the view buffers are ever held decoded. A still picture or
// a one-frame GIF is a plain image (one frame, not animated).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "app/Tools/QVAnimatedImage.h"
#include "platform/base/Coding.h"
#include "platform/gfx/Image.h"

namespace gfx {
class GifFrameSource;
}

class QVGIFImage : public gfx::Image, public QVAnimatedImage, public base::Coding {
    QV_CLASS(QVGIFImage, gfx::Image)
public:
    QVGIFImage() = default;

    // Null for empty or unreadable data. The scale is at least 1.
    static std::shared_ptr<QVGIFImage> imageWithData(std::span<const std::uint8_t> data, double scale = 1);
    // The scale comes from an "@2x"/"@3x" suffix of the file name.
    static std::shared_ptr<QVGIFImage> imageWithContentsOfFile(const std::filesystem::path& path);
    // The main bundle's file for the screen's scales first ("name@2x.gif" on a
    // 2x screen), trying the types "", gif, png, jpg and jpeg when the name has none.
    static std::shared_ptr<QVGIFImage> imageNamed(std::string_view name);

    // The GIF bytes of an animated GIF; empty for a still picture.
    std::vector<std::uint8_t> gifData() const;

    // Archiving: the picture itself (PNG and scale), and for an animated GIF
    // its bytes ("QVGIFData") and scale ("QVGIFScale"), from which it is
    // rebuilt. Unreadable stored bytes reject the archive.
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;

    std::uint64_t animatedImageCount() const override;
    std::uint64_t animatedImageRepeatCount() const override { return gifRepeatCount_; }
    std::uint64_t animatedImageBytesPerFrame() const override { return bytesPerFrame_; }
    std::shared_ptr<gfx::Image> animatedImageAtIndex(std::uint64_t index) const override;
    double animatedImageDurationAtIndex(std::uint64_t index) const override;

private:
    void takeOver(const QVGIFImage& other);

    std::shared_ptr<gfx::GifFrameSource> gifSource_;  // animated GIFs only; holds the bytes
    std::uint64_t gifFrameCount_ = 0;
    std::uint64_t gifRepeatCount_ = 0;
    std::vector<double> gifDelayTimes_;
    std::uint64_t bytesPerFrame_ = 0;
};
