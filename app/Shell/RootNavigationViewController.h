#pragma once

// The navigation controller of every tab (and of presented rooms and web
// pages): its bar is a QVHomeNavigationBar tinted 245/245/245 at 0.5; a
// screen pushed over the root hides the tab bar; after every push and pop the
// bar shows or hides, with the same animation, as the screen now on top's
// hidesNavigationBarWhenPushed says. It is its own navigation delegate for
// that; the back swipe never starts on the root (the platform's rule).

#include <memory>

#include "platform/ui/NavigationController.h"

class QVHomeNavigationBar;

class RootNavigationViewController : public ui::NavigationController, public ui::NavigationControllerDelegate {
public:
    explicit RootNavigationViewController(std::shared_ptr<ui::ViewController> root);
    ~RootNavigationViewController() override;

    static std::shared_ptr<RootNavigationViewController> navigationViewControllerWithRoot(
        std::shared_ptr<ui::ViewController> root);

    std::shared_ptr<QVHomeNavigationBar> homeNavigationBar();

    void willShowViewController(ui::NavigationController& nav, ui::ViewController& controller, bool animated) override;
    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::Default; }
};
