#include "app/LiveHouse/Views/RoundedHeadView.h"

#include "app/Tools/Category/ImageAdditions.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/webimage/ImageManager.h"

RoundedHeadView::RoundedHeadView(const gfx::Rect& frame) : ui::Control(frame) {
    setBackgroundColor(gfx::Color::clearColor());
}

void RoundedHeadView::draw(gfx::Context& context, const gfx::Rect&) {
    const auto size = bounds().size;
    const double b = borderWidth_;
    const gfx::Rect oval{b, b, size.width - 2 * b, size.height - 2 * b};
    const auto ellipse = gfx::Path::withOvalInRect(oval);
    drawnBorderWidth_ = b;
    if (image_) {
        context.save();
        context.clipToPath(ellipse);
        context.drawImage(*image_, {0, 0, size.width, size.height});
        context.restore();
    }
    context.save();
    context.setShadow(shadowOffset_, shadowBlur_, shadowColor_);
    context.setStrokeColor(borderColor_);
    context.setLineWidth(b);
    context.strokePath(ellipse);
    context.restore();
}

void RoundHeadImageView::updateHeadView(const std::string& url) {
    headUrl_ = url;
    auto& images = webimage::ImageManager::shared();
    if (!url.empty() && images.diskImageExists(url)) {
        if (auto cached = images.imageFromDiskCache(url)) {
            setImage(ImageAdditions::cutIntoImageToSquare(cached));
            setNeedsDisplay();
            return;
        }
    }
    std::weak_ptr<RoundHeadImageView> weak = std::static_pointer_cast<RoundHeadImageView>(sharedView());
    load_ = images.loadImage(url, webimage::ImageManager::RetryFailed,
                             [weak, url](std::shared_ptr<gfx::Image> image, std::optional<base::Error>, webimage::CacheKind,
                                         const std::string&) {
                                 if (auto self = weak.lock()) self->imageArrived(url, image);
                             });
}

void RoundHeadImageView::imageArrived(const std::string& url, const std::shared_ptr<gfx::Image>& image) {
    if (!image || url != headUrl_) return;
    setImage(ImageAdditions::cutIntoImageToSquare(image));
    setNeedsDisplay();
}
