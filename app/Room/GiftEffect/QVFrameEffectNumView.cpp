#include "app/Room/GiftEffect/QVFrameEffectNumView.h"

#include <string>

#include "app/Tools/Category/ImageResource.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"

std::shared_ptr<QVFrameEffectNumView> QVFrameEffectNumView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVFrameEffectNumView>(frame);
    view->addSubview(view->backView_);
    return view;
}

QVFrameEffectNumView::QVFrameEffectNumView(const gfx::Rect& frame) : ui::View(frame) {
    auto back = ImageResource::imageForKey("num_back");
    if ((frame.size.width <= 0 || frame.size.height <= 0) && back) {
        setFrame({frame.origin, back->size()});
    }
    backView_ = ui::ImageView::create(back);
    backView_->setFrame(bounds());
    setUserInteractionEnabled(false);
}

void QVFrameEffectNumView::setNum(std::uint64_t num) {
    num_ = num;
    const std::string text = std::to_string(num);
    for (const auto& subview : std::vector(subviews())) subview->removeFromSuperview();
    addSubview(backView_);
    glyphs_.clear();
    auto add = [&](std::string_view key) {
        auto image = ImageResource::imageForKey(key);
        if (!image) return;
        auto view = ui::ImageView::create(image);
        view->setFrame({{0, 0}, image->size()});
        glyphs_.push_back(view);
    };
    add("num_x");
    for (char c : text) add(std::string("num_") + c);
    double total = 0;
    for (const auto& view : glyphs_) total += 0.9 * view->frame().size.width;
    double x = (bounds().size.width - total) * 0.5 + 3;
    const double bottom = bounds().size.height - 8;
    bool sign = true;
    for (const auto& view : glyphs_) {
        auto frame = view->frame();
        frame.origin = {x, bottom - frame.size.height};
        // The sign sits a little lower and further left than the digits.
        if (sign && ImageResource::imageForKey("num_x") == view->image()) {
            frame.origin.y += 3;
            frame.origin.x -= 3;
        }
        sign = false;
        view->setFrame(frame);
        addSubview(view);
        x += 0.9 * frame.size.width;
    }
}
