#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/Rect.h"
#include "platform/ui/ViewController.h"

namespace ui {

class GestureRecognizerDelegate;
class NavigationBar;
class NavigationController;
class ScreenEdgePanGestureRecognizer;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate();
    virtual void willShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
    virtual void didShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
};

// A stack of screens under a navigation bar: push slides the new screen in
// from the right, pop slides the top one out; a swipe from the left edge pops
// interactively (and may be called off half-way). Only the top screen is a
// visible child: it alone hears the controller's appearance calls. Pushing a
// screen that hides the bottom bar hides the tab bar of the tab bar
// controller around it while it (or one above it) shows.
class NavigationController : public ViewController {
public:
    using BarFactory = std::function<std::shared_ptr<NavigationBar>()>;
    static constexpr double kTransitionDuration = 0.35;
    // How far the screen underneath moves (a share of the width).
    static constexpr double kParallax = 0.3;

    // `bar` makes the navigation bar (a bar class of the caller's); the plain bar without.
    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr, BarFactory bar = {});
    ~NavigationController() override;
    static std::shared_ptr<NavigationController> create(std::shared_ptr<ViewController> root = nullptr, BarFactory bar = {});
    template <class Bar>
    static std::shared_ptr<NavigationController> withNavigationBarClass(std::shared_ptr<ViewController> root) {
        return create(std::move(root), [] { return std::make_shared<Bar>(); });
    }

    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    std::shared_ptr<ViewController> popViewController(bool animated);
    // The controllers popped (none when `controller` is not in the stack or is the top).
    std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& controller,
                                                                     bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    // Replaces the stack: a new top arrives as a push (or a pop, when it was in
    // the stack); screens removed under the top go without appearance calls.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
    std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    // The top one, or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;
    bool isInTransition() const { return transition_ != nullptr; }

    const std::shared_ptr<NavigationBar>& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    // The back swipe; its delegate may veto it. It never starts on the root screen.
    const std::shared_ptr<ScreenEdgePanGestureRecognizer>& interactivePopGestureRecognizer();

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // Answers every navigation controller of the program gives instead of its
    // own (set once at load by whoever wants them).
    struct ClassHooks {
        std::function<InterfaceOrientationMask(const NavigationController&)> supportedInterfaceOrientations;
        std::function<bool(const NavigationController&)> shouldAutorotate;
        std::function<InterfaceOrientation(const NavigationController&)> preferredInterfaceOrientationForPresentation;
        std::function<std::shared_ptr<ViewController>(const NavigationController&)> childViewControllerForStatusBarStyle;
    };
    static ClassHooks& classHooks();

    InterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override;
    InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
    std::shared_ptr<ViewController> childViewControllerForStatusBarStyle() const override;
    std::shared_ptr<ViewController> childViewControllerForStatusBarHidden() const override { return topViewController(); }

    void loadView() override;
    void viewDidLayoutSubviews() override;

    // The frame a screen's view gets in the controller's view.
    gfx::Rect frameForChild(const ViewController& child) const;
    // For the container view: whether the back swipe may begin now.
    bool backSwipeMayBegin() const;

protected:
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;

private:
    struct Transition;
    class ContainerView;
    enum class Direction { Push, Pop };
    // Shows `to` in place of `from`; `finish` then updates the stack.
    void transitionTo(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                      Direction direction, bool animated, std::function<void()> finish);
    void completeTransition(bool finished);
    void finishRunningTransition();
    void updateBar();
    void updateBottomBar(bool animated);
    void adjustInsets(ViewController& child);
    void handleBackSwipe();
    void layoutBar();

    std::vector<std::shared_ptr<ViewController>> stack_;
    BarFactory barFactory_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    std::shared_ptr<ScreenEdgePanGestureRecognizer> backSwipe_;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    std::unique_ptr<Transition> transition_;
};

} // namespace ui
