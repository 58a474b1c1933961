#include "platform/ui/FrameView.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"

namespace ui {

std::shared_ptr<FrameView> FrameView::create(const gfx::Rect& frame) {
    return std::make_shared<FrameView>(frame);
}

FrameView::FrameView(const gfx::Rect& frame) : View(frame) {
    setContentMode(ContentMode::ScaleAspectFit);
    setClipsToBounds(true);
    setBackgroundColor(gfx::Color::blackColor());
}

void FrameView::showFrame(std::shared_ptr<const gfx::Bitmap> bitmap) {
    if (!bitmap) {
        current_.reset();
        setContents(nullptr);
        return;
    }
    current_ = bitmap;
    ++framesShown_;
    // Video has no alpha: every converted frame is opaque.
    setContents(gfx::Image::withOpaqueBitmap(std::move(bitmap)));
}

gfx::Size FrameView::frameSize() const {
    return current_ ? current_->size() : gfx::Size{};
}

} // namespace ui
