#include "app/Tools/Category/BarButtonItemCustomImage.h"

#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/LUtility.h"
#include "platform/base/Utf8.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageContext.h"
#include "platform/typeset/Font.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

constexpr std::uint32_t kBarTitleOrange = 0xFFA000;

// Characters as the phone counts them: UTF-16 units.
std::size_t characterCountOfBarTitle(const std::string& text) {
    std::size_t units = 0;
    for (unsigned char byte : text) units += base::utf8::utf16UnitsOfLead(byte);
    return units;
}

std::shared_ptr<gfx::Image> translucentBarFill(double alpha) {
    gfx::ImageContext canvas({1, 44}, false, 2);
    canvas.context().setFillColor(QVColorFromRGBA(0, 0, 0, alpha));
    canvas.context().fillRect({0, 0, 1, 44});
    return canvas.image();
}

} // namespace

std::shared_ptr<ui::Button> BarButtonItemCustomImage::rsCustomBarButtonWithTitle(
    const std::optional<std::string>& title, std::shared_ptr<gfx::Image> image,
    std::shared_ptr<gfx::Image> heightLightImage, std::shared_ptr<gfx::Image> disableImage, const Target& target,
    base::Selector action) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    if (image) {
        button->setImage(image, ui::ControlState::Normal);
        button->setBackgroundColor(gfx::Color::clearColor());
    }
    button->setImage(std::move(heightLightImage), ui::ControlState::Highlighted);
    button->setImage(std::move(disableImage), ui::ControlState::Disabled);
    bool longTitle = title && characterCountOfBarTitle(*title) > 2;
    button->titleLabel()->setFont(typeset::Font::systemFont(longTitle ? 13 : 15));
    button->titleLabel()->setShadowOffset({0, 0.5});
    if (title && !title->empty()) {
        button->setTitle(*title, ui::ControlState::Normal);
        button->setTitleColor(QVColorFromHex(kBarTitleOrange), ui::ControlState::Normal);
        if (!LUtility::isHigherIOS7()) {
            button->setTitleShadowColor(gfx::Color::blackColor(), ui::ControlState::Normal);
            button->setTitleShadowColor(gfx::Color::blackColor().withAlpha(0.4), ui::ControlState::Disabled);
        }
    }
    button->setTitleColor(QVColorFromHex(kBarTitleOrange).withAlpha(0.3), ui::ControlState::Disabled);
    if (target) button->addTarget(target, action, ui::ControlEvent::TouchUpInside);
    return button;
}

std::shared_ptr<ui::BarButtonItem> BarButtonItemCustomImage::sidedItem(
    const std::optional<std::string>& title, std::shared_ptr<gfx::Image> image,
    std::shared_ptr<gfx::Image> heightLightImage, std::shared_ptr<gfx::Image> disableImage, const Target& target,
    base::Selector action, double titleInsetLeft) {
    auto button = rsCustomBarButtonWithTitle(title, std::move(image), std::move(heightLightImage),
                                             std::move(disableImage), target, action);
    double textWidth = 0;
    if (title && !title->empty())
        textWidth = sizeForFont(*title, button->titleLabel()->font(), {100, 22}, typeset::LineBreakMode::TruncateMiddle)
                        .width;
    auto current = button->currentImage();
    double width = textWidth > 0 ? textWidth + 32 : current ? current->size().width : 100;
    double height = current ? current->size().height : 44;
    button->setFrame({0, 0, width, height});
    button->setTitleEdgeInsets({0, titleInsetLeft, 0, 0});
    button->titleLabel()->setFont(typeset::Font::systemFont(16));
    auto item = ui::BarButtonItem::withCustomView(button);
    item->setWidth(width);
    return item;
}

std::shared_ptr<ui::BarButtonItem> BarButtonItemCustomImage::rsBarButtonItemWithTitle(
    const std::optional<std::string>& title, std::shared_ptr<gfx::Image> image,
    std::shared_ptr<gfx::Image> heightLightImage, std::shared_ptr<gfx::Image> disableImage, const Target& target,
    base::Selector action) {
    return sidedItem(title, std::move(image), std::move(heightLightImage), std::move(disableImage), target, action, 30);
}

std::shared_ptr<ui::BarButtonItem> BarButtonItemCustomImage::rsLeftBarButtonItemWithTitle(
    const std::optional<std::string>& title, std::shared_ptr<gfx::Image> image,
    std::shared_ptr<gfx::Image> heightLightImage, std::shared_ptr<gfx::Image> disableImage, const Target& target,
    base::Selector action) {
    return sidedItem(title, std::move(image), std::move(heightLightImage), std::move(disableImage), target, action, -5);
}

std::shared_ptr<ui::BarButtonItem> BarButtonItemCustomImage::rsBarButtonItemWithBellButton(
    const std::shared_ptr<ui::View>& view, std::shared_ptr<gfx::Image> image,
    std::shared_ptr<gfx::Image> heightLightImage, std::shared_ptr<gfx::Image> disableImage, const Target& target,
    base::Selector action) {
    auto button = rsCustomBarButtonWithTitle(std::nullopt, std::move(image), std::move(heightLightImage),
                                             std::move(disableImage), target, action);
    gfx::Size leading = view ? view->frame().size : gfx::Size{};
    // Measured by the background image, which the shared button never sets: 100 x 44.
    auto background = button->currentBackgroundImage();
    gfx::Size size = background ? background->size() : gfx::Size{100, 44};
    auto container = ui::View::create({0, 0, leading.width + size.width + 3, size.height});
    if (leading.width <= 0) {
        button->setFrame({0, 0, size.width, size.height});
    } else {
        view->setFrame(gfx::Rect{0, 0, leading.width, leading.height}.integral());
        button->setFrame({leading.width + 3, 0, size.width, size.height});
        container->addSubview(view);
    }
    container->addSubview(button);
    return ui::BarButtonItem::withCustomView(container);
}

std::shared_ptr<ui::BarButtonItem> BarButtonItemCustomImage::rsBarButtonItemWithTitle(
    const std::optional<std::string>& title, const Target& target, base::Selector action) {
    static const std::shared_ptr<gfx::Image> normalFill = translucentBarFill(0.2);
    static const std::shared_ptr<gfx::Image> highlightedFill = translucentBarFill(0.4);
    return rsBarButtonItemWithTitle(title, LUtility::isHigherIOS7() ? nullptr : normalFill, highlightedFill, nullptr,
                                    target, action);
}

void BarButtonItemCustomImage::setButtonAttribute(ui::BarButtonItem& item,
                                                  const std::map<std::string, QVButtonAttribute>& attributes) {
    auto button = std::dynamic_pointer_cast<ui::Button>(item.customView());
    if (!button) return;
    auto get = [&]<class T>(const char* key) -> const T* {
        auto found = attributes.find(key);
        return found == attributes.end() ? nullptr : std::get_if<T>(&found->second);
    };
    if (auto font = get.operator()<std::shared_ptr<const typeset::Font>>("font"); font && *font)
        button->titleLabel()->setFont(*font);
    if (auto offset = get.operator()<gfx::Size>("shadowOffset")) button->titleLabel()->setShadowOffset(*offset);
    if (auto width = get.operator()<double>("width")) {
        gfx::Rect frame = button->frame();
        frame.size.width = *width;
        button->setFrame(frame);
    }
    if (auto color = get.operator()<gfx::Color>("titleColorNormal")) button->setTitleColor(*color, ui::ControlState::Normal);
    if (auto color = get.operator()<gfx::Color>("shadowColorNormal"))
        button->setTitleShadowColor(*color, ui::ControlState::Normal);
    if (auto color = get.operator()<gfx::Color>("titleColorHighlighted"))
        button->setTitleColor(*color, ui::ControlState::Highlighted);
    if (auto color = get.operator()<gfx::Color>("shadowColorHightlighted"))
        button->setTitleShadowColor(*color, ui::ControlState::Highlighted);
}
