#pragma once

#include "platform/ui/TabBarController.h"

class HomeTabBarViewController;

// The main tab bar's delegate: the platform's calls plus the tab bar's own
// appearance moments, each optional.
class QVHomeViewControllerDelegate : public ui::TabBarControllerDelegate {
public:
    virtual void homeViewControllerViewWillAppear(HomeTabBarViewController&, bool /*animated*/) {}
    virtual void homeViewControllerViewDidAppear(HomeTabBarViewController&, bool /*animated*/) {}
    virtual void homeViewControllerViewWillDisappear(HomeTabBarViewController&, bool /*animated*/) {}
    virtual void homeViewControllerViewDidDisappear(HomeTabBarViewController&, bool /*animated*/) {}
};
