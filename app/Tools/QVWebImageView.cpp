#include "app/Tools/QVWebImageView.h"

#include <mutex>

#include "app/Tools/QVGIFImage.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/RunLoop.h"
#include "platform/webimage/ImageLoadRegistry.h"
#include "platform/webimage/ImageManager.h"

namespace {

// Directly on the main thread, handed to the main queue without waiting from any other.
void onMainThreadForWebImage(std::function<void()> work) {
    if (base::RunLoop::isMainThread())
        work();
    else
        base::DispatchQueue::main().async(std::move(work));
}

} // namespace

std::shared_ptr<QVWebImageView> QVWebImageView::create(const gfx::Rect& frame) {
    return std::make_shared<QVWebImageView>(frame);
}

QVWebImageView::QVWebImageView(const gfx::Rect& frame) : QVAnimatedImageView(frame) {}

void QVWebImageView::installGifDecoder() {
    static std::once_flag once;
    std::call_once(once, [] {
        webimage::setGifDecoderHook([](std::span<const std::uint8_t> bytes, double scale) -> std::shared_ptr<gfx::Image> {
            return QVGIFImage::imageWithData(bytes, scale);
        });
    });
}

void QVWebImageView::applyImage(std::shared_ptr<gfx::Image> image) {
    if (setImageAction)
        setImageAction(*this, 2, std::move(image));
    else
        setImage(std::move(image));
}

void QVWebImageView::setImageWithURL(const std::string& url, std::shared_ptr<gfx::Image> placeHolderImage,
                                     std::shared_ptr<gfx::Image> errorHolderImage) {
    placeHolderImage_ = std::move(placeHolderImage);
    errorHolderImage_ = std::move(errorHolderImage);
    setImageWithURL(url);
}

void QVWebImageView::setImageWithURL(const std::string& url) {
    installGifDecoder();
    // A reused cell never receives the picture of its previous URL.
    webimage::cancelImageLoad(*this, webimage::kImageViewImageLoadKey);
    imageURL_ = url;
    loading_ = false;
    auto weak = std::weak_ptr<QVWebImageView>(std::static_pointer_cast<QVWebImageView>(shared_from_this()));
    if (!ignoreHolder_) {
        onMainThreadForWebImage([weak, placeholder = placeHolderImage_] {
            if (auto view = weak.lock()) view->setImage(placeholder);
        });
    }
    if (url.empty()) return;

    auto& manager = webimage::ImageManager::shared();
    std::string key = manager.cacheKey(url);
    loading_ = true;
    if (auto cached = manager.imageFromMemoryCache(key)) {
        onMainThreadForWebImage([weak, cached, url] {
            auto view = weak.lock();
            if (!view) return;
            if (view->imageURL_ == url) view->loading_ = false;
            view->applyImage(cached);
            if (view->loadCompletedAction) view->loadCompletedAction(*view, 2, false);
        });
        return;
    }
    auto load = manager.loadImage(
        url, 0,
        [weak](std::shared_ptr<gfx::Image> image, std::optional<base::Error>, webimage::CacheKind kind,
               const std::string&) {
            auto view = weak.lock();
            if (!view) return;
            webimage::removeImageLoad(*view, webimage::kImageViewImageLoadKey);
            view->loading_ = false;
            bool failed = image == nullptr;
            if (image)
                view->applyImage(std::move(image));
            else if (!view->ignoreHolder_)
                view->applyImage(view->errorHolderImage_);
            if (view->loadCompletedAction) view->loadCompletedAction(*view, static_cast<std::int64_t>(kind), failed);
        });
    webimage::setImageLoad(*this, webimage::kImageViewImageLoadKey, std::move(load));
}
