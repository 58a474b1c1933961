#pragma once

// Draws its image inside an ellipse with a border and a shadow. The
// properties are plain: a change shows when the view is next drawn.
// RoundHeadImageView loads its image from an address, cropped to a square;
// an image that comes for an older address is dropped. Main thread.

#include <memory>
#include <string>

#include "platform/ui/Control.h"

namespace gfx {
class Image;
}
namespace webimage {
class ImageLoad;
}

class RoundedHeadView : public ui::Control {
public:
    explicit RoundedHeadView(const gfx::Rect& frame = {});

    const std::shared_ptr<gfx::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<gfx::Image> image) { image_ = std::move(image); }
    gfx::Color borderColor() const { return borderColor_; }
    void setBorderColor(const gfx::Color& color) { borderColor_ = color; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    gfx::Color shadowColor() const { return shadowColor_; }
    void setShadowColor(const gfx::Color& color) { shadowColor_ = color; }
    gfx::Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(gfx::Size offset) { shadowOffset_ = offset; }
    double shadowBlur() const { return shadowBlur_; }
    void setShadowBlur(double blur) { shadowBlur_ = blur; }
    // The width the last drawing used (for tests).
    double drawnBorderWidth() const { return drawnBorderWidth_; }

    void draw(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::shared_ptr<gfx::Image> image_;
    gfx::Color borderColor_ = gfx::Color::whiteColor();
    double borderWidth_ = 1;
    gfx::Color shadowColor_ = gfx::Color::clearColor();
    gfx::Size shadowOffset_;
    double shadowBlur_ = 0;
    double drawnBorderWidth_ = -1;
};

class RoundHeadImageView : public RoundedHeadView {
public:
    using RoundedHeadView::RoundedHeadView;
    const std::string& headUrl() const { return headUrl_; }
    void updateHeadView(const std::string& url);
    // Where a download's image goes: taken only while it is still the address asked for.
    void imageArrived(const std::string& url, const std::shared_ptr<gfx::Image>& image);

private:
    std::string headUrl_;
    std::shared_ptr<webimage::ImageLoad> load_;
};
