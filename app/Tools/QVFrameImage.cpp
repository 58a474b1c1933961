#include "app/Tools/QVFrameImage.h"

#include "app/Tools/Category/ImageQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/gfx/Bitmap.h"

QV_REGISTER_CLASS(QVFrameImage)

namespace {

// A file's pixels, decoded, at scale 1 and upright; null when unreadable.
std::shared_ptr<gfx::Image> loadFrame(const std::filesystem::path& path) {
    auto image = gfx::Image::fromFile(path);
    if (!image || (*image)->isEmpty()) return nullptr;
    auto decoded = ImageQVAdd::imageByDecoded(*image);
    auto frame = gfx::Image::withBitmap(decoded->sharedBitmap(), 1);
    ImageQVAdd::setIsImageDecoded(*frame, true);
    return frame;
}

} // namespace

std::shared_ptr<QVFrameImage> QVFrameImage::create(std::vector<std::filesystem::path> paths,
                                                   std::vector<double> durations) {
    if (paths.empty() || paths.size() != durations.size()) return nullptr;
    auto first = loadFrame(paths.front());
    if (!first) return nullptr;
    auto image = std::make_shared<QVFrameImage>();
    image->assignFrom(*first);
    image->paths_ = std::move(paths);
    image->durations_ = std::move(durations);
    ImageQVAdd::setIsImageDecoded(*image, true);
    return image;
}

std::shared_ptr<QVFrameImage> QVFrameImage::create(std::vector<std::filesystem::path> paths, double duration) {
    std::vector<double> durations(paths.size(), duration);
    return create(std::move(paths), std::move(durations));
}

std::uint64_t QVFrameImage::animatedImageBytesPerFrame() const {
    const gfx::Size size = this->size();
    return static_cast<std::uint64_t>(size.width * size.height * scale() * 4);
}

std::shared_ptr<gfx::Image> QVFrameImage::animatedImageAtIndex(std::uint64_t index) const {
    if (paths_.empty()) return nullptr;
    index %= paths_.size();
    if (index == 0) return std::const_pointer_cast<gfx::Image>(std::static_pointer_cast<const gfx::Image>(shared_from_this()));
    return loadFrame(paths_[index]);
}

double QVFrameImage::animatedImageDurationAtIndex(std::uint64_t index) const {
    return index < durations_.size() ? durations_[index] : 0;
}
