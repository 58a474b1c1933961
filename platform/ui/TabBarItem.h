#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/NavigationBar.h"

namespace gfx {
class Image;
}

namespace ui {

// A tab's look: title, image and selected image (shown in their own colours),
// a badge, whether it can be chosen, and title attributes per state.
class TabBarItem : public base::Object {
public:
    TabBarItem() = default;
    TabBarItem(std::string title, std::shared_ptr<gfx::Image> image, std::shared_ptr<gfx::Image> selectedImage = nullptr);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<gfx::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<gfx::Image> image);
    const std::shared_ptr<gfx::Image>& selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::shared_ptr<gfx::Image> image);
    const std::optional<std::string>& badgeValue() const { return badge_; }
    void setBadgeValue(std::optional<std::string> badge);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    // Normal and Selected (Normal's when a state has none).
    BarTitleAttributes titleTextAttributes(ControlStates state) const;
    void setTitleTextAttributes(BarTitleAttributes attributes, ControlStates state);

    // For the tab bar showing the item.
    std::function<void()> onChange;

private:
    void changed();

    std::string title_;
    std::shared_ptr<gfx::Image> image_;
    std::shared_ptr<gfx::Image> selectedImage_;
    std::optional<std::string> badge_;
    bool enabled_ = true;
    std::int64_t tag_ = 0;
    std::map<ControlStates, BarTitleAttributes> attributes_;
};

} // namespace ui
