#include "platform/webimage/ImageLoad.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Image.h"

namespace webimage {

ImageLoad::ImageLoad(std::string url) : url_(std::move(url)) {}

void ImageLoad::cancel() {
    if (cancelled_.exchange(true) || finished_) return;
    auto self = std::static_pointer_cast<ImageLoad>(shared_from_this());
    auto detach = [self] {
        if (self->finished_.exchange(true)) return;
        auto detachFromManager = std::move(self->detach_);
        auto ended = std::move(self->ended_);
        self->completion_ = nullptr;
        if (detachFromManager) detachFromManager();
        if (ended) ended();
    };
    if (base::RunLoop::isMainThread())
        detach();
    else
        base::DispatchQueue::main().async(detach);
}

void ImageLoad::finish(std::shared_ptr<gfx::Image> image, std::optional<base::Error> error, CacheKind kind) {
    if (cancelled_ || finished_.exchange(true)) return;
    auto completion = std::move(completion_);
    auto ended = std::move(ended_);
    detach_ = nullptr;
    if (ended) ended();
    if (completion) completion(std::move(image), std::move(error), kind, url_);
}

} // namespace webimage
