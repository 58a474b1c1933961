#include "app/Room/Guardian/Views/HonorLook.h"

#include <map>
#include <utility>

#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/QVImageContext.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

namespace honor_look {

std::shared_ptr<ui::Label> label(double fontSize, const gfx::Color& color, ui::TextAlignment alignment) {
    auto made = ui::Label::create({});
    made->setFont(typeset::Font::systemFont(fontSize));
    made->setTextColor(color);
    made->setTextAlignment(alignment);
    made->setUserInteractionEnabled(false);
    return made;
}

std::shared_ptr<ui::Button> button(const std::string& title, double fontSize) {
    auto made = ui::Button::create(ui::ButtonType::Custom, {});
    made->setTitle(title);
    made->titleLabel()->setFont(typeset::Font::systemFont(fontSize));
    return made;
}

void drawBottomLine(gfx::Context& context, const gfx::Rect& bounds, const gfx::Color& color, double height) {
    context.setFillColor(color);
    context.fillRect({bounds.minX(), bounds.maxY() - height, bounds.width(), height});
}

namespace {

// Pictures already drawn at a size, by their source; small, as a screen shows few at once.
std::shared_ptr<gfx::Image> avatarAtSize(const std::shared_ptr<gfx::Image>& image, gfx::Size size) {
    using Key = std::pair<const gfx::Image*, std::pair<double, double>>;
    static std::map<Key, std::pair<std::weak_ptr<gfx::Image>, std::shared_ptr<gfx::Image>>> drawn;
    const Key key{image.get(), {size.width, size.height}};
    if (auto found = drawn.find(key); found != drawn.end()) {
        if (found->second.first.lock() == image) return found->second.second;
        drawn.erase(found);
    }
    // At the screen's scale and already round, so the view neither scales nor clips it.
    QVImageContext canvas(size, false, ui::Screen::main().scale());
    if (!canvas.isValid()) return image;
    canvas.context().clipToRoundedRect({0, 0, size.width, size.height}, std::min(size.width, size.height) / 2);
    ImageQVAdd::drawInRect(*image, canvas.context(), {0, 0, size.width, size.height}, ui::ContentMode::ScaleAspectFit,
                           false);
    auto sized = canvas.image();
    if (!sized) return image;
    if (drawn.size() >= 128) drawn.erase(drawn.begin());
    drawn[key] = {image, sized};
    return sized;
}

} // namespace

void drawAvatarsAtViewSize(QVWebImageView& view) {
    view.setImageAction = [](QVWebImageView& target, std::int64_t, std::shared_ptr<gfx::Image> image) {
        const gfx::Size size = target.bounds().size;
        if (!image || size.width <= 0 || size.height <= 0) {
            target.setImage(std::move(image));
            return;
        }
        target.setImage(avatarAtSize(image, size));
    };
}

} // namespace honor_look
