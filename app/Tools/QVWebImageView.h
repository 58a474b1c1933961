#pragma once
// The image view for pictures addressed by URL (covers, avatars, photos in
// lists): a placeholder while loading, the picture from the image library's
// memory cache at once or from its disk cache or a download later, an error
// image when loading fails. Animated GIF and WebP play.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Tools/QVAnimatedImageView.h"

class QVWebImageView : public QVAnimatedImageView {
public:
    static std::shared_ptr<QVWebImageView> create(const gfx::Rect& frame = {});
    explicit QVWebImageView(const gfx::Rect& frame = {});

    // Loads the picture of `url`; any earlier load of this view is cancelled.
    void setImageWithURL(const std::string& url);
    void setImageWithURL(const std::string& url, std::shared_ptr<gfx::Image> placeHolderImage,
                         std::shared_ptr<gfx::Image> errorHolderImage);

    const std::string& imageURL() const { return imageURL_; }
    // A load of the URL is under way: the placeholder shows until it ends.
    bool isLoading() const { return loading_; }
    const std::shared_ptr<gfx::Image>& placeHolderImage() const { return placeHolderImage_; }
    void setPlaceHolderImage(std::shared_ptr<gfx::Image> image) { placeHolderImage_ = std::move(image); }
    const std::shared_ptr<gfx::Image>& errorHolderImage() const { return errorHolderImage_; }
    void setErrorHolderImage(std::shared_ptr<gfx::Image> image) { errorHolderImage_ = std::move(image); }
    bool ignoreHolder() const { return ignoreHolder_; }
    void setIgnoreHolder(bool ignore) { ignoreHolder_ = ignore; }

    // Applies a picture instead of the plain assignment; the kind is always 2.
    std::function<void(QVWebImageView& view, std::int64_t kind, std::shared_ptr<gfx::Image> image)> setImageAction;
    // After a load ended: the cache kind (0 downloaded, 1 disk, 2 memory) and whether it failed.
    std::function<void(QVWebImageView& view, std::int64_t cacheKind, bool failed)> loadCompletedAction;

    // Lets the image library make QVGIFImage frame sources of GIF bytes; done
    // on the first load, callable earlier.
    static void installGifDecoder();

private:
    void applyImage(std::shared_ptr<gfx::Image> image);

    std::string imageURL_;
    std::shared_ptr<gfx::Image> placeHolderImage_;
    std::shared_ptr<gfx::Image> errorHolderImage_;
    bool ignoreHolder_ = false;
    bool loading_ = false;
};
