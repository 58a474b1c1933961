#include "app/Tools/QVGIFImage.h"

#include <fstream>
#include <iterator>

#include "app/Tools/Category/BundleQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/Bundle.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Data.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/GifFrameSource.h"

QV_REGISTER_CLASS(QVGIFImage)

namespace {

constexpr std::string_view kGifDataKey = "QVGIFData";
constexpr std::string_view kGifScaleKey = "QVGIFScale";
constexpr std::string_view kImageDataKey = "QVImagePNG";
constexpr std::string_view kImageScaleKey = "QVImageScale";

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::shared_ptr<QVGIFImage> QVGIFImage::imageWithData(std::span<const std::uint8_t> data, double scale) {
    if (data.empty()) return nullptr;
    scale = std::max(scale, 1.0);
    std::shared_ptr<gfx::GifFrameSource> gifSource;
    std::shared_ptr<const gfx::Bitmap> firstPixels;
    if (gfx::Image::formatOfData(data) == gfx::ImageFormat::Gif) {
        // Only the frame table and the first frame now; the rest on demand.
        auto opened = gfx::GifFrameSource::create(data);
        if (!opened) return nullptr;
        gifSource = *opened;
        auto first = gifSource->frameAt(0);
        if (!first) return nullptr;
        firstPixels = std::make_shared<const gfx::Bitmap>(std::move(*first));
    } else {
        auto decoded = gfx::Image::fromData(data, scale);
        if (!decoded || (*decoded)->isEmpty()) return nullptr;
        firstPixels = (*decoded)->frame(0).bitmap;
    }
    auto first = QVCreateDecodedBitmap(firstPixels);
    if (!first || first->isEmpty()) return nullptr;

    auto image = std::make_shared<QVGIFImage>();
    image->assignFrom(*gfx::Image::withBitmap(first, scale));
    if (gifSource && gifSource->frameCount() > 1) {
        image->gifFrameCount_ = gifSource->frameCount();
        image->gifRepeatCount_ = gifSource->loopCount();
        for (std::size_t i = 0; i < gifSource->frameCount(); ++i)
            image->gifDelayTimes_.push_back(ImageQVAdd::playedGIFDelay(gifSource->frameDuration(i)));
        image->bytesPerFrame_ = static_cast<std::uint64_t>(first->stride()) * static_cast<std::uint64_t>(first->height());
        image->gifSource_ = std::move(gifSource);
    }
    ImageQVAdd::setIsImageDecoded(*image, true);
    return image;
}

std::shared_ptr<QVGIFImage> QVGIFImage::imageWithContentsOfFile(const std::filesystem::path& path) {
    auto data = readFile(path);
    if (data.empty()) return nullptr;
    return imageWithData(data, pathScale(path.filename().string()));
}

std::shared_ptr<QVGIFImage> QVGIFImage::imageNamed(std::string_view name) {
    if (name.empty() || name.back() == '/') return nullptr;
    const std::filesystem::path named(name);
    const std::string extension = named.has_extension() ? named.extension().string().substr(1) : std::string();
    const std::string base = (named.parent_path() / named.stem()).string();
    static const char* const kTypes[] = {"", "gif", "png", "jpg", "jpeg"};
    auto bundle = base::Bundle::main();
    for (int scale : BundleQVAdd::allScales()) {
        const std::string scaled = stringByAppendingNameScale(base, scale);
        std::optional<std::filesystem::path> path;
        if (!extension.empty()) path = bundle->pathForResource(scaled, extension);
        else
            for (const char* type : kTypes)
                if ((path = bundle->pathForResource(scaled, type))) break;
        if (!path) continue;
        auto data = readFile(*path);
        return data.empty() ? nullptr : imageWithData(data, scale);
    }
    return nullptr;
}

std::vector<std::uint8_t> QVGIFImage::gifData() const {
    if (!gifSource_) return {};
    auto bytes = gifSource_->data();
    return {bytes.begin(), bytes.end()};
}

std::uint64_t QVGIFImage::animatedImageCount() const { return std::max<std::uint64_t>(gifFrameCount_, 1); }

std::shared_ptr<gfx::Image> QVGIFImage::animatedImageAtIndex(std::uint64_t index) const {
    if (index >= gifFrameCount_ || !gifSource_) return nullptr;
    // The source composes in the drawing format already: no second pass needed.
    auto pixels = gifSource_->frameAt(static_cast<std::size_t>(index));
    if (!pixels) return nullptr;
    auto frame = gfx::Image::withBitmap(std::move(*pixels), scale());
    ImageQVAdd::setIsImageDecoded(*frame, true);
    return frame;
}

double QVGIFImage::animatedImageDurationAtIndex(std::uint64_t index) const {
    return index < gifDelayTimes_.size() ? gifDelayTimes_[index] : 0;
}

void QVGIFImage::encodeWithCoder(base::KeyedArchiver& coder) const {
    auto png = pngData();
    if (!png) {
        coder.failWithError(png.error());
        return;
    }
    coder.encodeBytes(*png, kImageDataKey);
    coder.encodeDouble(scale(), kImageScaleKey);
    if (gifFrameCount_ > 1 && gifSource_) {
        coder.encodeDouble(scale(), kGifScaleKey);
        coder.encodeBytes(gifSource_->data(), kGifDataKey);
    }
}

bool QVGIFImage::initWithCoder(base::KeyedUnarchiver& coder) {
    std::shared_ptr<QVGIFImage> rebuilt;
    if (auto gif = coder.decodeObjectOfClass<base::Data>(kGifDataKey); gif && !gif->empty())
        rebuilt = imageWithData(gif->span(), coder.decodeFloat(kGifScaleKey));
    else if (auto png = coder.decodeObjectOfClass<base::Data>(kImageDataKey))
        rebuilt = imageWithData(png->span(), coder.decodeDouble(kImageScaleKey));
    if (coder.hasFailed() || !rebuilt) return false;
    takeOver(*rebuilt);
    return true;
}

void QVGIFImage::takeOver(const QVGIFImage& other) {
    assignFrom(other);
    gifSource_ = other.gifSource_;
    gifFrameCount_ = other.gifFrameCount_;
    gifRepeatCount_ = other.gifRepeatCount_;
    gifDelayTimes_ = other.gifDelayTimes_;
    bytesPerFrame_ = other.bytesPerFrame_;
    ImageQVAdd::setIsImageDecoded(*this, true);
}
