#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/Rect.h"
#include "platform/ui/TextInput.h"

namespace ui {

class View;

// The one shared edit menu: a bar of commands above (or below) a target
// rectangle in a view. Its items are the actions the key window's first
// responder can perform, always in the order 剪切, 拷贝, 粘贴, 选择, 全选.
class EditMenu {
public:
    static EditMenu& shared();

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
    std::shared_ptr<View> bar_;
};

} // namespace ui
