// The window's side of view controllers: the root controller, orientation
// and the controllers' views laid out in the window.
#include <cmath>
#include <numbers>

#include "platform/ui/StatusBar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

Window::OrientationMaskHook& orientationHook() {
    static Window::OrientationMaskHook hook;
    return hook;
}

InterfaceOrientation& deviceOrientationValue() {
    static InterfaceOrientation orientation = InterfaceOrientation::Portrait;
    return orientation;
}

double angleOfOrientation(InterfaceOrientation orientation) {
    switch (orientation) {
    case InterfaceOrientation::LandscapeRight: return std::numbers::pi / 2;
    case InterfaceOrientation::LandscapeLeft: return -std::numbers::pi / 2;
    case InterfaceOrientation::PortraitUpsideDown: return std::numbers::pi;
    default: return 0;
    }
}

} // namespace

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == rootController_) return;
    auto old = rootController_;
    bool showing = !hidden();
    // The arriving view loads first.
    std::shared_ptr<View> view = controller ? controller->view() : nullptr;
    if (old && showing) old->beginAppearanceTransition(false, false);
    if (controller && showing) controller->beginAppearanceTransition(true, false);
    rootController_ = std::move(controller);
    setRootView(view);
    if (old && old->viewIfLoaded() && old->viewIfLoaded()->superview().get() == this) old->viewIfLoaded()->removeFromSuperview();
    if (old && showing) old->endAppearanceTransition();
    if (rootController_ && showing) rootController_->endAppearanceTransition();
    controllersChanged(true);
}

std::shared_ptr<ViewController> Window::topPresentedController() const {
    auto top = rootController_;
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return top;
}

std::shared_ptr<Window> Window::lastWindow() {
    auto windows = applicationWindows();
    return windows.empty() ? nullptr : windows.back();
}

void Window::setOrientationMaskHook(OrientationMaskHook hook) { orientationHook() = std::move(hook); }

InterfaceOrientationMask Window::supportedInterfaceOrientations() const {
    InterfaceOrientationMask mask = orientationHook() ? orientationHook()(*this) : OrientationMask::Portrait;
    if (auto top = topPresentedController()) {
        InterfaceOrientationMask controllerMask = top->supportedInterfaceOrientations();
        if (mask & controllerMask) mask &= controllerMask;
    }
    return mask;
}

InterfaceOrientation Window::deviceOrientation() { return deviceOrientationValue(); }

void Window::setDeviceOrientation(InterfaceOrientation orientation) {
    deviceOrientationValue() = orientation;
    for (const auto& window : applicationWindows()) {
        auto top = window->topPresentedController();
        if (top && !top->shouldAutorotate()) continue;
        if (window->supportedInterfaceOrientations() & maskOf(orientation)) window->turnTo(orientation);
    }
}

gfx::Rect Window::controllerBounds() const {
    gfx::Rect b = bounds();
    if (isLandscape(orientation_)) return {0, 0, b.height(), b.width()};
    return {0, 0, b.width(), b.height()};
}

void Window::controllersChanged(bool orientation) {
    if (orientation) {
        InterfaceOrientationMask mask = supportedInterfaceOrientations();
        if (!(mask & maskOf(orientation_))) {
            InterfaceOrientation next = InterfaceOrientation::Portrait;
            auto top = topPresentedController();
            if (top && (mask & maskOf(top->preferredInterfaceOrientationForPresentation())))
                next = top->preferredInterfaceOrientationForPresentation();
            else if (mask & maskOf(deviceOrientationValue()))
                next = deviceOrientationValue();
            else
                for (auto o : {InterfaceOrientation::Portrait, InterfaceOrientation::LandscapeRight,
                               InterfaceOrientation::LandscapeLeft, InterfaceOrientation::PortraitUpsideDown})
                    if (mask & maskOf(o)) {
                        next = o;
                        break;
                    }
            turnTo(next);
        } else if (orientation_ != deviceOrientationValue() && (mask & maskOf(deviceOrientationValue()))) {
            auto top = topPresentedController();
            if (!top || top->shouldAutorotate()) turnTo(deviceOrientationValue());
        }
    }
    if (windowLevel() == kLevelNormal) StatusBar::shared().setNeedsUpdate();
}

void Window::turnTo(InterfaceOrientation orientation) {
    if (orientation == orientation_) return;
    orientation_ = orientation;
    setNeedsLayout();
    layoutIfNeeded();
    addDirtyRect(bounds());
}

void Window::layoutControllerViews() {
    gfx::Rect b = bounds();
    gfx::Rect turned = controllerBounds();
    double angle = angleOfOrientation(orientation_);
    for (const auto& subview : std::vector(subviews())) {
        bool controllerView = subview == rootView_ || subview->ownerController();
        if (!controllerView) continue;
        if (angle == 0) {
            // Only a turn made here is taken back; other transforms are the caller's.
            if (turnedViews_) subview->setTransform({});
            subview->setFrame(turned);
        } else {
            subview->setTransform(gfx::AffineTransform::rotation(angle));
            subview->setBounds({0, 0, turned.width(), turned.height()});
            subview->setCenter({b.midX(), b.midY()});
        }
    }
    turnedViews_ = angle != 0;
}

} // namespace ui
