#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/Rect.h"
#include "platform/ui/ViewController.h"

namespace ui {

class TabBar;
class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate();
    // Asked before a tapped tab is selected (also when it already is); false keeps the current one.
    virtual bool shouldSelectViewController(TabBarController&, ViewController&) { return true; }
    // Told after a tap selected a tab, also on a tap of the selected one.
    virtual void didSelectViewController(TabBarController&, ViewController&) {}
};

// Screens side by side behind a tab bar: the selected one shows (and is the
// only child that hears the appearance calls); a tap on a tab switches with
// the appearance calls in the phone's order.
class TabBarController : public ViewController {
public:
    TabBarController();
    ~TabBarController() override;
    static std::shared_ptr<TabBarController> create();

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return controllers_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
    std::optional<std::size_t> selectedIndex() const { return selected_; }
    void setSelectedIndex(std::size_t index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& controller);

    const std::shared_ptr<TabBar>& tabBar();
    bool isTabBarHidden() const { return tabBarHidden_; }
    void setTabBarHidden(bool hidden, bool animated = false);

    std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // The frame the selected screen's view gets.
    gfx::Rect frameForChild(const ViewController& child) const;

    InterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override;
    std::shared_ptr<ViewController> childViewControllerForStatusBarStyle() const override { return selectedViewController(); }
    std::shared_ptr<ViewController> childViewControllerForStatusBarHidden() const override { return selectedViewController(); }

    void loadView() override;
    void viewDidLayoutSubviews() override;

protected:
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;

private:
    void tapped(std::size_t index);
    void show(std::size_t index);
    void layoutTabBar();

    std::vector<std::shared_ptr<ViewController>> controllers_;
    std::optional<std::size_t> selected_;
    std::shared_ptr<TabBar> tabBar_;
    bool tabBarHidden_ = false;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

} // namespace ui
