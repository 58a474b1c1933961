#pragma once
// The app's navigation-bar buttons: a title and/or image button in the app's
// orange, wrapped in a bar item sized to its text or image.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/base/Selector.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Size.h"

namespace base {
class Object;
}
namespace gfx {
class Image;
}
namespace typeset {
class Font;
}
namespace ui {
class BarButtonItem;
class Button;
class View;
} // namespace ui

// A value of setButtonAttribute(): a font, a size, a number, a colour, or
// text (which no key takes).
using QVButtonAttribute = std::variant<std::shared_ptr<const typeset::Font>, gfx::Size, double, gfx::Color, std::string>;

class BarButtonItemCustomImage {
public:
    BarButtonItemCustomImage() = delete;

    using Target = std::shared_ptr<base::Object>;

    // The shared button (title font 13 points past 2 characters, else 15).
    static std::shared_ptr<ui::Button> rsCustomBarButtonWithTitle(const std::optional<std::string>& title,
                                                                  std::shared_ptr<gfx::Image> image,
                                                                  std::shared_ptr<gfx::Image> heightLightImage,
                                                                  std::shared_ptr<gfx::Image> disableImage,
                                                                  const Target& target, base::Selector action);
    // Right-hand item: the button sized to its title (+32) or image (else 100 x 44).
    static std::shared_ptr<ui::BarButtonItem> rsBarButtonItemWithTitle(const std::optional<std::string>& title,
                                                                       std::shared_ptr<gfx::Image> image,
                                                                       std::shared_ptr<gfx::Image> heightLightImage,
                                                                       std::shared_ptr<gfx::Image> disableImage,
                                                                       const Target& target, base::Selector action);
    static std::shared_ptr<ui::BarButtonItem> rsLeftBarButtonItemWithTitle(const std::optional<std::string>& title,
                                                                           std::shared_ptr<gfx::Image> image,
                                                                           std::shared_ptr<gfx::Image> heightLightImage,
                                                                           std::shared_ptr<gfx::Image> disableImage,
                                                                           const Target& target, base::Selector action);
    // An image button with `view` before it, in a container.
    static std::shared_ptr<ui::BarButtonItem> rsBarButtonItemWithBellButton(const std::shared_ptr<ui::View>& view,
                                                                            std::shared_ptr<gfx::Image> image,
                                                                            std::shared_ptr<gfx::Image> heightLightImage,
                                                                            std::shared_ptr<gfx::Image> disableImage,
                                                                            const Target& target, base::Selector action);
    // A title-only right-hand item over thin translucent black fills.
    static std::shared_ptr<ui::BarButtonItem> rsBarButtonItemWithTitle(const std::optional<std::string>& title,
                                                                       const Target& target, base::Selector action);

    // Styles the item's custom button: "font", "shadowOffset", "width",
    // "titleColorNormal", "shadowColorNormal", "titleColorHighlighted",
    // "shadowColorHightlighted", each only with a value of its type. Nothing
    // when the custom view is no button.
    static void setButtonAttribute(ui::BarButtonItem& item, const std::map<std::string, QVButtonAttribute>& attributes);

private:
    static std::shared_ptr<ui::BarButtonItem> sidedItem(const std::optional<std::string>& title,
                                                        std::shared_ptr<gfx::Image> image,
                                                        std::shared_ptr<gfx::Image> heightLightImage,
                                                        std::shared_ptr<gfx::Image> disableImage, const Target& target,
                                                        base::Selector action, double titleInsetLeft);
};
