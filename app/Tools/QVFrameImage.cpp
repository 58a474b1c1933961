#include "app/Tools/QVFrameImage.h"

#include <algorithm>
#include <fstream>
#include <vector>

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

std::optional<gfx::Size> QVFrameImage::pixelSizeOfFile(const std::filesystem::path& path) {
    // The header is near the front; one that lies further in (after large
    // metadata) is looked for in the first MiB, never further.
    constexpr std::size_t kHead = 4 * 1024;
    constexpr std::size_t kMostHead = 1024 * 1024;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes(kHead);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (auto size = gfx::Image::imageSizeWithoutDecoding(bytes)) return size;
    if (bytes.size() < kHead) return std::nullopt;
    bytes.resize(kMostHead);
    file.read(reinterpret_cast<char*>(bytes.data() + kHead), static_cast<std::streamsize>(kMostHead - kHead));
    bytes.resize(kHead + static_cast<std::size_t>(file.gcount()));
    return gfx::Image::imageSizeWithoutDecoding(bytes);
}

std::shared_ptr<QVFrameImage> QVFrameImage::create(std::vector<std::filesystem::path> paths,
                                                   std::vector<double> durations) {
    if (paths.empty() || paths.size() != durations.size()) return nullptr;
    auto first = loadFrame(paths.front());
    if (!first) return nullptr;
    auto image = std::make_shared<QVFrameImage>();
    image->assignFrom(*first);
    // The buffer is sized by the largest frame, not the first: a small first
    // frame must not let huge later ones in under its budget.
    const gfx::Size firstSize = first->bitmap().size();
    double largest = firstSize.width * firstSize.height;
    for (std::size_t i = 1; i < paths.size(); ++i) {
        if (auto size = pixelSizeOfFile(paths[i])) largest = std::max(largest, size->width * size->height);
    }
    image->largestFramePixels_ = largest;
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
    const double first = size.width * size.height * scale();
    return static_cast<std::uint64_t>(std::max(first, largestFramePixels_) * 4);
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
