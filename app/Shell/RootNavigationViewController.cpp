#include "app/Shell/RootNavigationViewController.h"

#include "app/Shell/QVHomeNavigationBar.h"
#include "app/Tools/Category/UIKitQVAdd.h"
#include "platform/gfx/Color.h"

RootNavigationViewController::RootNavigationViewController(std::shared_ptr<ui::ViewController> root)
    : ui::NavigationController(std::move(root), [] { return std::make_shared<QVHomeNavigationBar>(); }) {}

RootNavigationViewController::~RootNavigationViewController() = default;

std::shared_ptr<RootNavigationViewController> RootNavigationViewController::navigationViewControllerWithRoot(
    std::shared_ptr<ui::ViewController> root) {
    // The root joins once the controller is owned, so it knows its parent.
    auto nav = std::make_shared<RootNavigationViewController>(nullptr);
    if (root) nav->setViewControllers({root}, false);
    nav->setDelegate(std::static_pointer_cast<ui::NavigationControllerDelegate>(nav));
    if (auto bar = nav->homeNavigationBar()) bar->setBarTintColor(gfx::Color(245 / 255.0, 245 / 255.0, 245 / 255.0, 0.5));
    if (root) nav->setNavigationBarHidden(hidesNavigationBarWhenPushed(*root), false);
    return nav;
}

std::shared_ptr<QVHomeNavigationBar> RootNavigationViewController::homeNavigationBar() {
    return std::dynamic_pointer_cast<QVHomeNavigationBar>(navigationBar());
}

void RootNavigationViewController::willShowViewController(ui::NavigationController&, ui::ViewController& controller,
                                                          bool animated) {
    const auto& stack = viewControllers();
    // A push over the root (the pushed screen is not yet in the stack, or is above the root).
    if (!stack.empty() && stack.front().get() != &controller) controller.setHidesBottomBarWhenPushed(true);
    setNavigationBarHidden(hidesNavigationBarWhenPushed(controller), animated);
}
