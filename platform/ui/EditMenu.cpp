#include "platform/ui/EditMenu.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/NotificationCenter.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// The narrowest item; a longer title widens its item by the padding on each side.
constexpr double kEditMenuItemWidth = 52;
constexpr double kEditMenuItemPadding = 10;
constexpr double kEditMenuHeight = 36;
constexpr double kEditMenuGap = 8;
constexpr double kEditMenuFade = 0.15;
constexpr EditAction kEditMenuOrder[] = {EditAction::Cut, EditAction::Copy, EditAction::Paste, EditAction::Select,
                                         EditAction::SelectAll};

std::shared_ptr<Responder> editMenuResponder(const std::shared_ptr<View>& target) {
    std::shared_ptr<Window> window = target ? target->window() : nullptr;
    if (!window) window = Window::keyWindow();
    return window ? window->firstResponder() : nullptr;
}

} // namespace

EditMenu& EditMenu::shared() {
    static EditMenu menu;
    return menu;
}

const char* EditMenu::titleForAction(EditAction action) {
    switch (action) {
    case EditAction::Cut: return "剪切";
    case EditAction::Copy: return "拷贝";
    case EditAction::Paste: return "粘贴";
    case EditAction::Select: return "选择";
    case EditAction::SelectAll: return "全选";
    }
    return "";
}

void EditMenu::setTargetRect(const gfx::Rect& rect, const std::shared_ptr<View>& view) {
    targetRect_ = rect.standardized();
    targetView_ = view;
}

void EditMenu::update() {
    items_.clear();
    shownMenuItems_.clear();
    if (auto responder = editMenuResponder(targetView())) {
        for (auto action : kEditMenuOrder)
            if (responder->canPerformEditAction(action)) items_.emplace_back(titleForAction(action), action);
        for (const auto& item : menuItems_)
            if (responder->canPerformMenuAction(item.action)) shownMenuItems_.push_back(item);
    }
    if (visible_) rebuildBar();
}

void EditMenu::setMenuVisible(bool visible, bool animated) {
    if (visible) update();
    if (!visible && visible_)
        base::NotificationCenter::defaultCenter().post(kMenuControllerWillHideMenuNotification, nullptr);
    visible_ = visible;
    if (visible) {
        rebuildBar();
        if (bar_ && animated) {
            bar_->setAlpha(0);
            auto bar = bar_;
            View::animate(kEditMenuFade, [bar] { bar->setAlpha(1); });
        }
        return;
    }
    if (!bar_) return;
    auto bar = std::move(bar_);
    if (animated) {
        View::animate(kEditMenuFade, 0, AnimationOptions::BeginFromCurrentState, [bar] { bar->setAlpha(0); },
                      [bar](bool) { bar->removeFromSuperview(); });
    } else {
        bar->removeFromSuperview();
    }
}

bool EditMenu::perform(EditAction action) {
    auto offered = std::find_if(items_.begin(), items_.end(), [action](const auto& item) { return item.second == action; });
    if (offered == items_.end()) return false;
    auto responder = editMenuResponder(targetView());
    if (!responder || !responder->canPerformEditAction(action)) return false;
    setMenuVisible(false, false);
    responder->performEditAction(action);
    return true;
}

bool EditMenu::performMenuAction(std::string_view action) {
    auto offered = std::find_if(shownMenuItems_.begin(), shownMenuItems_.end(),
                                [action](const MenuItem& item) { return item.action == action; });
    if (offered == shownMenuItems_.end()) return false;
    auto responder = editMenuResponder(targetView());
    if (!responder || !responder->canPerformMenuAction(action)) return false;
    std::string name(action);
    setMenuVisible(false, false);
    responder->performMenuAction(name);
    return true;
}

void EditMenu::rebuildBar() {
    if (bar_) bar_->removeFromSuperview();
    bar_ = nullptr;
    auto target = targetView();
    auto window = target ? target->window() : nullptr;
    if (!window || (items_.empty() && shownMenuItems_.empty())) return;
    // Each item as wide as its title (never narrower than the usual item).
    std::vector<std::shared_ptr<Button>> buttons;
    auto makeButton = [&buttons](const std::string& title, std::function<void()> perform) {
        auto button = Button::create(ButtonType::Custom, {0, 0, kEditMenuItemWidth, kEditMenuHeight});
        button->setTitle(title);
        button->setTitleColor(gfx::Color(1, 1, 1, 1));
        button->titleLabel()->setFont(typeset::Font::systemFont(14));
        button->addHandler(ControlEvent::TouchUpInside, [perform = std::move(perform)](Control&) { perform(); });
        const double titleWidth = button->titleLabel()->sizeThatFits({1e6, kEditMenuHeight}).width;
        const double width = std::max(kEditMenuItemWidth, std::ceil(titleWidth) + 2 * kEditMenuItemPadding);
        button->setFrame({0, 0, width, kEditMenuHeight});
        buttons.push_back(std::move(button));
    };
    for (const auto& [title, action] : items_)
        makeButton(title, [action = action] { EditMenu::shared().perform(action); });
    for (const auto& item : shownMenuItems_)
        makeButton(item.title, [action = item.action] { EditMenu::shared().performMenuAction(action); });
    double width = 0;
    for (const auto& button : buttons) width += button->frame().width();
    gfx::Rect rect = target->convertRectToView(targetRect_, window.get());
    double x = std::clamp(rect.midX() - width / 2, 4.0, std::max(4.0, window->bounds().size.width - width - 4));
    // Above the target when there is room, below it otherwise.
    double y = rect.minY() - kEditMenuGap - kEditMenuHeight;
    if (y < 20) y = rect.maxY() + kEditMenuGap;
    auto bar = View::create({x, y, width, kEditMenuHeight});
    bar->setBackgroundColor(gfx::Color(0.1, 0.1, 0.1, 0.92));
    bar->setCornerRadius(6);
    bar->setClipsToBounds(true);
    double itemX = 0;
    for (const auto& button : buttons) {
        const double itemWidth = button->frame().width();
        button->setFrame({itemX, 0, itemWidth, kEditMenuHeight});
        bar->addSubview(button);
        itemX += itemWidth;
    }
    window->addSubview(bar);
    bar_ = bar;
}

} // namespace ui
