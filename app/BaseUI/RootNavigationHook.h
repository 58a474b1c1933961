#pragma once

#include <memory>

namespace ui {
class NavigationController;
class ViewController;
}

// The navigation controller the sign-in screens wrap what they present in:
// a plain one until the app's own navigation controller takes its place.
std::shared_ptr<ui::NavigationController> makeRootNavigationController(const std::shared_ptr<ui::ViewController>& root);
