#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/Responder.h"

namespace ui {

class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;
class TransitionContext;
class View;
class ViewControllerAnimatedTransitioning;
class ViewControllerTransitioningDelegate;
class Window;

// FullScreen covers the presenter (hidden once covered); Custom lays the
// presented view in a container over the presenter, which stays shown, and
// lets the transitioning delegate's animators move it.
enum class ModalPresentationStyle { FullScreen, Custom };

// Which edges a controller's view reaches under the bars (RectEdge bits).
using ExtendedEdges = unsigned;

// Owns one screen: a view made on first use (loadView, then viewDidLoad) and
// the appearance calls, which containers (navigation, tabs, presentation,
// windows) make in the phone's order: the arriving view loads first; the
// leaving controller hears will-disappear before the arriving one hears
// will-appear, and did-disappear before did-appear. A controller passes its
// appearance on to its children (those its container shows). Its view's
// next responder is the controller, whose next responder is the view's
// superview.
class ViewController : public Responder {
public:
    enum class AppearState { Disappeared, Appearing, Appeared, Disappearing };

    // A plain controller; one with an interface file's name (its view comes
    // from the file when one is registered under it).
    ViewController();
    explicit ViewController(std::string nibName);
    ~ViewController() override;
    // A controller from an interface file: the first controller among the
    // file's top-level objects (none when the file is not registered or holds none).
    static std::shared_ptr<ViewController> fromInterfaceFile(const std::string& name);

    const std::string& nibName() const { return nibName_; }

    // ---- The view
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    const std::shared_ptr<View>& viewIfLoaded() const { return view_; }
    void setView(std::shared_ptr<View> view);
    // Makes the view: from the interface file when there is one, else a plain
    // view the size of the screen. Subclasses call setView().
    virtual void loadView();
    virtual void viewDidLoad() {}
    void loadViewIfNeeded() { view(); }

    // ---- Appearance
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // Containers drive these; each begin is matched by an end. A begin that
    // would not change the state does nothing.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    AppearState appearState() const { return appearState_; }
    bool isVisible() const { return appearState_ == AppearState::Appeared; }

    // ---- Children
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(const std::shared_ptr<ViewController>&) {}
    virtual void didMoveToParentViewController(const std::shared_ptr<ViewController>&) {}
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    // Whether appearance calls go on to the children by themselves.
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }

    // ---- Bars and titles
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<NavigationItem>& navigationItem();
    const std::shared_ptr<TabBarItem>& tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item);
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;
    ExtendedEdges edgesForExtendedLayout() const { return extendedEdges_; }
    void setEdgesForExtendedLayout(ExtendedEdges edges) { extendedEdges_ = edges; }
    bool automaticallyAdjustsScrollViewInsets() const { return adjustsInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool adjusts) { adjustsInsets_ = adjusts; }
    bool hidesBottomBarWhenPushed() const { return hidesBottomBar_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBar_ = hides; }

    // ---- Presentation: full screen, from the bottom when animated. A
    // controller (or family) that already presents refuses, with a log line.
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller presents (or, when it presents nothing,
    // itself from its presenter); nested presentations go deepest first.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    static constexpr double kPresentDuration = 0.35;
    ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { modalPresentationStyle_ = style; }
    std::shared_ptr<ViewControllerTransitioningDelegate> transitioningDelegate() const {
        return transitioningDelegate_.lock();
    }
    void setTransitioningDelegate(std::weak_ptr<ViewControllerTransitioningDelegate> delegate) {
        transitioningDelegate_ = std::move(delegate);
    }
    // The custom presentation or dismissal of this controller in progress.
    const std::shared_ptr<TransitionContext>& activeTransition() const { return activeTransition_; }

    // ---- Orientation and the status bar
    virtual InterfaceOrientationMask supportedInterfaceOrientations() const { return OrientationMask::Portrait; }
    virtual bool shouldAutorotate() const { return true; }
    virtual InterfaceOrientation preferredInterfaceOrientationForPresentation() const {
        return InterfaceOrientation::Portrait;
    }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual StatusBarAnimation preferredStatusBarUpdateAnimation() const { return StatusBarAnimation::Fade; }
    // The child whose answers count instead of this controller's (none: this one).
    virtual std::shared_ptr<ViewController> childViewControllerForStatusBarStyle() const { return nullptr; }
    virtual std::shared_ptr<ViewController> childViewControllerForStatusBarHidden() const { return nullptr; }
    // Asks the status bar to read the answers again.
    void setNeedsStatusBarAppearanceUpdate();

    // The window showing this controller's view.
    std::shared_ptr<Window> viewWindow() const;

    std::shared_ptr<Responder> nextResponder() const override;
    std::string description() const override;

    // Tests read the appearance calls through this (name and animated flag).
    std::function<void(const char* call, bool animated)> appearanceTrace;

protected:
    // The children that hear of this controller's appearance (the default: all).
    virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const { return children_; }
    std::shared_ptr<ViewController> sharedController() const {
        return std::static_pointer_cast<ViewController>(self());
    }

private:
    friend class Window;
    void setPresenting(const std::weak_ptr<ViewController>& presenting) { presenting_ = presenting; }
    void dismissPresented(bool animated, std::function<void()> completion);
    void presentCustom(const std::shared_ptr<ViewController>& controller,
                       const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator, bool animated,
                       std::function<void()> completion);
    void dismissCustom(const std::shared_ptr<ViewController>& presented, bool animated,
                       std::function<void()> completion);

    std::string nibName_;
    std::string title_;
    std::shared_ptr<View> view_;
    bool loadingView_ = false;
    AppearState appearState_ = AppearState::Disappeared;
    bool appearanceAnimated_ = false;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::weak_ptr<ViewController> parent_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    ExtendedEdges extendedEdges_ = 0xf;
    bool adjustsInsets_ = true;
    bool hidesBottomBar_ = false;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::FullScreen;
    std::weak_ptr<ViewControllerTransitioningDelegate> transitioningDelegate_;
    std::shared_ptr<TransitionContext> activeTransition_;
    std::shared_ptr<View> transitionContainer_;
};

} // namespace ui
