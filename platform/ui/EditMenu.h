#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/Rect.h"
#include "platform/ui/TextInput.h"

namespace ui {

class View;

inline constexpr const char* kMenuControllerWillHideMenuNotification = "UIMenuControllerWillHideMenuNotification";

// The one shared edit menu: a bar of commands above (or below) a target
// rectangle in a view. Its items are the actions the key window's first
// responder can perform, always in the order 剪切, 拷贝, 粘贴, 选择, 全选,
// then the custom items it can perform, in their order. Every hide of a
// shown menu posts "UIMenuControllerWillHideMenuNotification" first.
class EditMenu {
public:
    struct MenuItem {
        std::string title;
        std::string action;
        bool operator==(const MenuItem&) const = default;
    };

    static EditMenu& shared();

    void setMenuItems(std::vector<MenuItem> items) { menuItems_ = std::move(items); }
    const std::vector<MenuItem>& menuItems() const { return menuItems_; }
    // The custom items shown (those the first responder can perform).
    const std::vector<MenuItem>& shownMenuItems() const { return shownMenuItems_; }
    // Sends a shown custom item's action to the first responder and hides the menu; false when not shown.
    bool performMenuAction(std::string_view action);

    void setTargetRect(const gfx::Rect& rect, const std::shared_ptr<View>& view);
    gfx::Rect targetRect() const { return targetRect_; }
    std::shared_ptr<View> targetView() const { return targetView_.lock(); }
    // Asks the first responder again which actions it offers and re-places the bar.
    void update();
    bool isMenuVisible() const { return visible_; }
    void setMenuVisible(bool visible, bool animated);
    const std::vector<std::pair<std::string, EditAction>>& items() const { return items_; }
    // Sends an offered action to the first responder and hides the menu; false when not offered.
    bool perform(EditAction action);
    // The bar while shown, for drawing and hit tests.
    const std::shared_ptr<View>& barView() const { return bar_; }

    static const char* titleForAction(EditAction action);

private:
    EditMenu() = default;
    void rebuildBar();

    gfx::Rect targetRect_;
    std::weak_ptr<View> targetView_;
    bool visible_ = false;
    std::vector<std::pair<std::string, EditAction>> items_;
    std::vector<MenuItem> menuItems_;
    std::vector<MenuItem> shownMenuItems_;
    std::shared_ptr<View> bar_;
};

} // namespace ui
