#pragma once

#include <memory>

#include "app/BaseUI/BaseViewController.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

namespace gfx {
class Image;
}
namespace ui {
class ImageView;
class View;
}  // namespace ui

class QVImageCropViewController;

class QVImageCropViewControllerDelegate {
public:
    virtual ~QVImageCropViewControllerDelegate() = default;
    // The cut picture and the rectangle (in the picture's pixels) it came from.
    virtual void imageCropViewControllerDidCropImage(QVImageCropViewController& controller,
                                                     const std::shared_ptr<gfx::Image>& croppedImage,
                                                     const gfx::Rect& cropRect) = 0;
};

// Choosing a square of a picture: the square is fixed in the middle of the
// screen with a white outline, the picture moves under it (pan) and grows or
// shrinks (pinch) but always covers it. "保存" cuts the square off the main
// queue and hands the piece to the delegate on the main queue.
class QVImageCropViewController : public BaseViewController {
public:
    static std::shared_ptr<QVImageCropViewController> create(std::shared_ptr<gfx::Image> image);
    explicit QVImageCropViewController(std::shared_ptr<gfx::Image> image);
    ~QVImageCropViewController() override;

    const std::shared_ptr<gfx::Image>& originalImage() const { return originalImage_; }
    void setDelegate(std::weak_ptr<QVImageCropViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    gfx::Color maskOutlineColor() const { return maskOutlineColor_; }
    void setMaskOutlineColor(const gfx::Color& color) { maskOutlineColor_ = color; }
    double maskOutlineWidth() const { return maskOutlineWidth_; }
    void setMaskOutlineWidth(double width) { maskOutlineWidth_ = width; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // The square in the view's coordinates.
    gfx::Rect maskRect() const;
    // Where the picture is shown (view coordinates).
    gfx::Rect imageFrame() const;
    // Moves and scales the picture (then keeps the square covered).
    void moveImageBy(gfx::Point delta);
    void scaleImageBy(double factor, gfx::Point anchor);
    // The square in the picture's pixels.
    gfx::Rect cropRect() const;
    // What "保存" does.
    void cropImage();

private:
    void clampImageFrame();

    std::shared_ptr<gfx::Image> originalImage_;
    std::weak_ptr<QVImageCropViewControllerDelegate> delegate_;
    gfx::Color maskOutlineColor_ = gfx::Color::whiteColor();
    double maskOutlineWidth_ = 1;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::View> outlineView_;
    gfx::Rect imageFrame_;
    bool placed_ = false;
    bool cropping_ = false;
};
