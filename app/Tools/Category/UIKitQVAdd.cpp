#include "app/Tools/Category/UIKitQVAdd.h"

#include <cstdlib>
#include <cxxabi.h>

#include "platform/base/AttachedValues.h"
#include "platform/base/Number.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace {

const char kHidesNavigationBarKey = 0;
const char kEnlargeTopKey = 0;
const char kEnlargeRightKey = 0;
const char kEnlargeBottomKey = 0;
const char kEnlargeLeftKey = 0;

std::optional<double> uikitStoredEdge(const ui::Button& button, const char* key) {
    auto n = base::attachedValueAs<base::Number>(button, key);
    if (!n) return std::nullopt;
    return double(n->floatValue());
}

} // namespace

void setHidesNavigationBarWhenPushed(ui::ViewController& controller, bool hides) {
    base::setAttachedValue(controller, &kHidesNavigationBarKey, base::Number::make(hides));
}

bool hidesNavigationBarWhenPushed(const ui::ViewController& controller) {
    auto n = base::attachedValueAs<base::Number>(controller, &kHidesNavigationBarKey);
    return n && n->boolValue();
}

namespace {

ui::AnimationOptions uikitTransitionOption(ui::AnimationOptions transition) {
    // Curls are drawn as cross-dissolves.
    auto field = ui::transitionField(transition);
    if (field == ui::transitionField(ui::AnimationOptions::TransitionCurlUp) ||
        field == ui::transitionField(ui::AnimationOptions::TransitionCurlDown))
        return ui::AnimationOptions::TransitionCrossDissolve;
    return static_cast<ui::AnimationOptions>(static_cast<std::uint32_t>(transition) & (0xfu << 20));
}

} // namespace

void pushViewControllerAnimatedWithTransition(ui::NavigationController& nav,
                                              const std::shared_ptr<ui::ViewController>& controller,
                                              ui::AnimationOptions transition) {
    nav.pushViewController(controller, false);
    ui::View::transition(nav.view(), kNavigationTransitionSeconds, uikitTransitionOption(transition), [] {},
                         [](bool) { pushAnimationDidStop(); });
}

std::shared_ptr<ui::ViewController> popViewControllerAnimatedWithTransition(ui::NavigationController& nav,
                                                                            ui::AnimationOptions transition) {
    auto popped = nav.popViewController(false);
    ui::View::transition(nav.view(), kNavigationTransitionSeconds, uikitTransitionOption(transition), [] {},
                         [](bool) { pushAnimationDidStop(); });
    return popped;
}

void pushAnimationDidStop() {}

void installNavigationControllerQVAddHooks() {
    auto& hooks = ui::NavigationController::classHooks();
    hooks.supportedInterfaceOrientations = [](const ui::NavigationController&) { return ui::OrientationMask::Portrait; };
    hooks.shouldAutorotate = [](const ui::NavigationController&) { return false; };
    hooks.preferredInterfaceOrientationForPresentation = [](const ui::NavigationController&) {
        return ui::InterfaceOrientation::Portrait;
    };
    hooks.childViewControllerForStatusBarStyle = [](const ui::NavigationController& nav) {
        return nav.topViewController();
    };
}

void setEnlargeEdge(ui::Button& button, double edge) { setEnlargeEdgeWithTopRightBottomLeft(button, edge, edge, edge, edge); }

void setEnlargeEdgeWithTopRightBottomLeft(ui::Button& button, double top, double right, double bottom, double left) {
    base::setAttachedValue(button, &kEnlargeTopKey, base::Number::make(float(top)));
    base::setAttachedValue(button, &kEnlargeRightKey, base::Number::make(float(right)));
    base::setAttachedValue(button, &kEnlargeBottomKey, base::Number::make(float(bottom)));
    base::setAttachedValue(button, &kEnlargeLeftKey, base::Number::make(float(left)));
}

gfx::Rect enlargedRect(const ui::Button& button) {
    gfx::Rect b = button.bounds();
    auto top = uikitStoredEdge(button, &kEnlargeTopKey);
    auto right = uikitStoredEdge(button, &kEnlargeRightKey);
    auto bottom = uikitStoredEdge(button, &kEnlargeBottomKey);
    auto left = uikitStoredEdge(button, &kEnlargeLeftKey);
    if (!top || !right || !bottom || !left) return b;
    return {b.minX() - *left, b.minY() - *top, b.width() + *left + *right, b.height() + *top + *bottom};
}

void installButtonEnlargeEdgeHook() {
    ui::Button::setPointInsideHook([](const ui::Button& button, gfx::Point point) -> std::optional<bool> {
        gfx::Rect area = enlargedRect(button);
        if (area == button.bounds()) return std::nullopt;
        return area.contains(point);
    });
}

std::string demangledClassName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : type.name();
    std::free(name);
    return result;
}

void createSeparatorOfView(const ui::TableViewCell& cell, ui::View* view, int, double edgeNum) {
    if (!view) return;
    double w = cell.bounds().width();
    auto line = ui::View::create({edgeNum, 0, edgeNum == 0 ? w : w - edgeNum, 0.5});
    line->setBackgroundColor(kCellSeparatorColor);
    view->addSubview(line);
}
