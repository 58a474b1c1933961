#include "platform/ui/TabBarItem.h"

#include "platform/gfx/Image.h"

namespace ui {

TabBarItem::TabBarItem(std::string title, std::shared_ptr<gfx::Image> image, std::shared_ptr<gfx::Image> selectedImage)
    : title_(std::move(title)), image_(std::move(image)), selectedImage_(std::move(selectedImage)) {}

void TabBarItem::changed() {
    if (onChange) onChange();
}

void TabBarItem::setTitle(std::string title) {
    title_ = std::move(title);
    changed();
}

void TabBarItem::setImage(std::shared_ptr<gfx::Image> image) {
    image_ = std::move(image);
    changed();
}

void TabBarItem::setSelectedImage(std::shared_ptr<gfx::Image> image) {
    selectedImage_ = std::move(image);
    changed();
}

void TabBarItem::setBadgeValue(std::optional<std::string> badge) {
    badge_ = std::move(badge);
    changed();
}

void TabBarItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    changed();
}

BarTitleAttributes TabBarItem::titleTextAttributes(ControlStates state) const {
    auto it = attributes_.find(state);
    if (it != attributes_.end()) return it->second;
    it = attributes_.find(ControlState::Normal);
    return it != attributes_.end() ? it->second : BarTitleAttributes{};
}

void TabBarItem::setTitleTextAttributes(BarTitleAttributes attributes, ControlStates state) {
    attributes_[state] = std::move(attributes);
    changed();
}

} // namespace ui
