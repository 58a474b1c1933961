#include "app/BaseUI/RootNavigationHook.h"

#include "platform/ui/NavigationController.h"

std::shared_ptr<ui::NavigationController> makeRootNavigationController(const std::shared_ptr<ui::ViewController>& root) {
    return ui::NavigationController::create(root);
}
