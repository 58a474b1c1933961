#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace base {
class DisplayLink;
}
namespace gfx {
class Image;
}

namespace ui {

// Shows an image (or, while highlighted, the highlighted image) as its
// contents, fitted by the content mode; or plays a list of images on the
// display link. A view of an image is sized to it and does not take touches
// unless asked. Subclasses may choose the frame themselves: override
// currentFrameImage() (what to show now) and displayLinkTick() (what happens on
// each tick while animating), and call refreshContents() when the frame changes.
class ImageView : public View {
public:
    static std::shared_ptr<ImageView> create(std::shared_ptr<gfx::Image> image = nullptr,
                                             std::shared_ptr<gfx::Image> highlightedImage = nullptr);
    explicit ImageView(const gfx::Rect& frame = {});
    ImageView(std::shared_ptr<gfx::Image> image, std::shared_ptr<gfx::Image> highlightedImage);
    ~ImageView() override;

    const std::shared_ptr<gfx::Image>& image() const { return image_; }
    virtual void setImage(std::shared_ptr<gfx::Image> image);
    const std::shared_ptr<gfx::Image>& highlightedImage() const { return highlightedImage_; }
    virtual void setHighlightedImage(std::shared_ptr<gfx::Image> image);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    // Frame animation from a list of images.
    const std::vector<std::shared_ptr<gfx::Image>>& animationImages() const { return animationImages_; }
    virtual void setAnimationImages(std::vector<std::shared_ptr<gfx::Image>> images);
    const std::vector<std::shared_ptr<gfx::Image>>& highlightedAnimationImages() const {
        return highlightedAnimationImages_;
    }
    virtual void setHighlightedAnimationImages(std::vector<std::shared_ptr<gfx::Image>> images);
    // Seconds for one pass through the images; 0 means 1/30 s per image.
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    // Passes to play; 0 plays without end.
    int animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(int count) { animationRepeatCount_ = count; }
    virtual void startAnimating();
    virtual void stopAnimating();
    virtual bool isAnimating() const;

    // The picture shown now. The default: the current animation frame while
    // animating, else the highlighted image while highlighted (when there is
    // one), else the image.
    virtual std::shared_ptr<gfx::Image> currentFrameImage() const;
    // Called on each display-link tick while the image list animates.
    virtual void displayLinkTick(base::DisplayLink& link);
    // Shows currentFrameImage() again.
    void refreshContents();

    // The image's size in points (nothing: zero).
    gfx::Size sizeThatFits(gfx::Size size) const override;  // the image's size
    gfx::Size intrinsicContentSize() const override;

protected:
    // The list in use now (the highlighted one while highlighted, when set).
    const std::vector<std::shared_ptr<gfx::Image>>& activeAnimationImages() const;
    // Index of the list frame shown now.
    std::size_t animationFrameIndex() const { return frameIndex_; }

private:
    void stopListAnimation();

    std::shared_ptr<gfx::Image> image_;
    std::shared_ptr<gfx::Image> highlightedImage_;
    std::vector<std::shared_ptr<gfx::Image>> animationImages_;
    std::vector<std::shared_ptr<gfx::Image>> highlightedAnimationImages_;
    double animationDuration_ = 0;
    int animationRepeatCount_ = 0;
    bool highlighted_ = false;

    std::shared_ptr<base::DisplayLink> displayLink_;
    double animationStart_ = 0;  // media time
    std::size_t frameIndex_ = 0;
};

} // namespace ui
