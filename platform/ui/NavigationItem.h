#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace ui {

class BarButtonItem;
class View;

// What a navigation bar shows for one screen: a title (or a view in its
// place), items on the left and right, and whether the back button hides.
// Changes reach the bar that shows the item through `onChange`.
class NavigationItem : public base::Object {
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);

    std::shared_ptr<BarButtonItem> leftBarButtonItem() const;
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const;
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    // Items from the edge inwards; spaces (fixed, also negative) included.
    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);

    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides, bool animated = false);
    // The back button's title on the screen above (none: this item's title).
    const std::optional<std::string>& backTitle() const { return backTitle_; }
    void setBackTitle(std::optional<std::string> title);

    // For the bar showing the item.
    std::function<void()> onChange;

private:
    void changed();

    std::string title_;
    std::shared_ptr<View> titleView_;
    std::vector<std::shared_ptr<BarButtonItem>> left_;
    std::vector<std::shared_ptr<BarButtonItem>> right_;
    bool hidesBackButton_ = false;
    std::optional<std::string> backTitle_;
};

} // namespace ui
