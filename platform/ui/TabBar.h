#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

class ImageView;
class Label;
class TabBarItem;

// One tab's button: the item's image over its title, in the selected or
// normal colours, with the item's badge at its top right.
class TabBarButton : public Control {
public:
    TabBarButton(std::shared_ptr<TabBarItem> item, gfx::Color tint);
    const std::shared_ptr<TabBarItem>& item() const { return item_; }
    void refresh();
    void setTint(gfx::Color tint);
    void layoutSubviews() override;
    std::string displayedText() const override;
    const std::shared_ptr<Label>& badgeLabel() const { return badge_; }

protected:
    void stateDidChange() override;

private:
    std::shared_ptr<TabBarItem> item_;
    gfx::Color tint_;
    std::shared_ptr<ImageView> image_;
    std::shared_ptr<Label> title_;
    std::shared_ptr<Label> badge_;
    bool built_ = false;
};

// The bar of tabs along the bottom: one button per item, left to right
// (control subviews, so badges can be anchored to them), the selected one in
// the tint colour, over the bar tint.
class TabBar : public View {
public:
    static constexpr double kHeight = 49;

    static std::shared_ptr<TabBar> create(const gfx::Rect& frame = {});
    explicit TabBar(const gfx::Rect& frame = {});

    void setItems(std::vector<std::shared_ptr<TabBarItem>> items);
    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
    std::optional<std::size_t> selectedIndex() const { return selected_; }
    void setSelectedIndex(std::optional<std::size_t> index);
    const std::vector<std::shared_ptr<TabBarButton>>& buttons() const { return buttons_; }

    gfx::Color tintColor() const { return tint_; }
    void setTintColor(const gfx::Color& color);
    const std::optional<gfx::Color>& barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<gfx::Color> color);

    // Told of a tap on the button of item `index`.
    std::function<void(std::size_t index)> onTap;

    void layoutSubviews() override;

private:
    void applyBarTint();

    std::vector<std::shared_ptr<TabBarItem>> items_;
    std::vector<std::shared_ptr<TabBarButton>> buttons_;
    std::optional<std::size_t> selected_;
    gfx::Color tint_ = gfx::Color::fromRgb(0x007AFF);
    std::optional<gfx::Color> barTint_;
    std::shared_ptr<View> topLine_;
};

} // namespace ui
