#include "platform/ui/ImageView.h"

#include <cmath>

#include "platform/base/DisplayLink.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Animation.h"

namespace ui {

std::shared_ptr<ImageView> ImageView::create(std::shared_ptr<gfx::Image> image,
                                             std::shared_ptr<gfx::Image> highlightedImage) {
    return std::make_shared<ImageView>(std::move(image), std::move(highlightedImage));
}

ImageView::ImageView(const gfx::Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(std::shared_ptr<gfx::Image> image, std::shared_ptr<gfx::Image> highlightedImage)
    : View(gfx::Rect{{0, 0}, image ? image->size() : highlightedImage ? highlightedImage->size() : gfx::Size{}}) {
    setUserInteractionEnabled(false);
    image_ = std::move(image);
    highlightedImage_ = std::move(highlightedImage);
    refreshContents();
}

ImageView::~ImageView() {
    if (displayLink_) displayLink_->invalidate();
}

void ImageView::setImage(std::shared_ptr<gfx::Image> image) {
    if (image == image_) return;
    image_ = std::move(image);
    refreshContents();
}

void ImageView::setHighlightedImage(std::shared_ptr<gfx::Image> image) {
    if (image == highlightedImage_) return;
    highlightedImage_ = std::move(image);
    refreshContents();
}

void ImageView::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    refreshContents();
}

void ImageView::setAnimationImages(std::vector<std::shared_ptr<gfx::Image>> images) {
    animationImages_ = std::move(images);
    if (animationImages_.empty() && highlightedAnimationImages_.empty()) stopListAnimation();
    refreshContents();
}

void ImageView::setHighlightedAnimationImages(std::vector<std::shared_ptr<gfx::Image>> images) {
    highlightedAnimationImages_ = std::move(images);
    refreshContents();
}

const std::vector<std::shared_ptr<gfx::Image>>& ImageView::activeAnimationImages() const {
    if (highlighted_ && !highlightedAnimationImages_.empty()) return highlightedAnimationImages_;
    return animationImages_;
}

void ImageView::startAnimating() {
    if (activeAnimationImages().empty()) return;
    animationStart_ = currentMediaTime();
    frameIndex_ = 0;
    if (!displayLink_) {
        auto self = std::static_pointer_cast<ImageView>(this->self());
        displayLink_ = base::DisplayLink::create(self, &ImageView::displayLinkTick);
        displayLink_->add(base::RunLoop::main(), base::RunLoopMode::Common);
    }
    displayLink_->setPaused(false);
    refreshContents();
}

void ImageView::stopAnimating() { stopListAnimation(); }

void ImageView::stopListAnimation() {
    if (!displayLink_) return;
    displayLink_->invalidate();
    displayLink_.reset();
    frameIndex_ = 0;
    refreshContents();
}

bool ImageView::isAnimating() const { return displayLink_ && !displayLink_->isPaused(); }

void ImageView::displayLinkTick(base::DisplayLink&) {
    const auto& images = activeAnimationImages();
    if (images.empty()) return stopListAnimation();
    double count = static_cast<double>(images.size());
    double duration = animationDuration_ > 0 ? animationDuration_ : count / 30;
    double elapsed = currentMediaTime() - animationStart_;
    double passes = elapsed / duration;
    if (animationRepeatCount_ > 0 && passes >= animationRepeatCount_) {
        stopListAnimation();
        return;
    }
    double within = passes - std::floor(passes);
    auto index = std::min(images.size() - 1, static_cast<std::size_t>(within * count));
    if (index != frameIndex_) {
        frameIndex_ = index;
        refreshContents();
    }
}

std::shared_ptr<gfx::Image> ImageView::currentFrameImage() const {
    if (isAnimating()) {
        const auto& images = activeAnimationImages();
        if (frameIndex_ < images.size()) return images[frameIndex_];
    }
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

void ImageView::refreshContents() {
    // Contents shown by an image view change at once, even inside animation blocks.
    auto image = currentFrameImage();
    performWithoutAnimation([&] { setContents(std::move(image)); });
}

gfx::Size ImageView::sizeThatFits(gfx::Size) const { return intrinsicContentSize(); }

gfx::Size ImageView::intrinsicContentSize() const {
    auto image = (highlighted_ && highlightedImage_) ? highlightedImage_ : image_;
    return image ? image->size() : gfx::Size{};
}

} // namespace ui
