#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <spdlog/spdlog.h>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

namespace ui {

NavigationControllerDelegate::~NavigationControllerDelegate() = default;

namespace {
constexpr double kNavBarBottom = NavigationBar::kStatusBarHeight + NavigationBar::kHeight;
constexpr double kBackSwipeFlingSpeed = 500;  // points per second
} // namespace

struct NavigationController::Transition {
    std::shared_ptr<ViewController> from;
    std::shared_ptr<ViewController> to;
    Direction direction = Direction::Push;
    bool animated = false;
    bool appearing = false;
    bool interactive = false;
    bool done = false;
};

// The controller's view: refuses the back swipe when there is nothing to go back to.
class NavigationController::ContainerView : public View {
public:
    ContainerView(const gfx::Rect& frame, std::weak_ptr<NavigationController> owner) : View(frame), owner_(std::move(owner)) {}
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override {
        auto owner = owner_.lock();
        if (owner && &recognizer == owner->backSwipe_.get()) return owner->backSwipeMayBegin();
        return true;
    }

private:
    std::weak_ptr<NavigationController> owner_;
};

NavigationController::ClassHooks& NavigationController::classHooks() {
    static ClassHooks hooks;
    return hooks;
}

NavigationController::NavigationController(std::shared_ptr<ViewController> root, BarFactory bar)
    : barFactory_(std::move(bar)) {
    if (root) stack_.push_back(std::move(root));
}

NavigationController::~NavigationController() = default;

std::shared_ptr<NavigationController> NavigationController::create(std::shared_ptr<ViewController> root, BarFactory bar) {
    auto nav = std::make_shared<NavigationController>(nullptr, std::move(bar));
    if (root) nav->setViewControllers({std::move(root)});
    return nav;
}

const std::shared_ptr<NavigationBar>& NavigationController::navigationBar() {
    if (!bar_) {
        bar_ = barFactory_ ? barFactory_() : nullptr;
        if (!bar_) bar_ = NavigationBar::create();
        std::weak_ptr<NavigationController> weakSelf = std::static_pointer_cast<NavigationController>(self());
        bar_->onBack = [weakSelf] {
            if (auto nav = weakSelf.lock()) nav->popViewController(true);
        };
    }
    return bar_;
}

const std::shared_ptr<ScreenEdgePanGestureRecognizer>& NavigationController::interactivePopGestureRecognizer() {
    if (!backSwipe_) {
        backSwipe_ = std::make_shared<ScreenEdgePanGestureRecognizer>();
        backSwipe_->setEdges(RectEdge::Left);
        std::weak_ptr<NavigationController> weakSelf = std::static_pointer_cast<NavigationController>(self());
        backSwipe_->addHandler([weakSelf](GestureRecognizer&) {
            if (auto nav = weakSelf.lock()) nav->handleBackSwipe();
        });
    }
    return backSwipe_;
}

void NavigationController::loadView() {
    auto me = std::static_pointer_cast<NavigationController>(self());
    auto container = std::make_shared<ContainerView>(Screen::main().bounds(), me);
    container->setBackgroundColor(gfx::Color::whiteColor());
    container->setClipsToBounds(true);
    setView(container);
    container->addSubview(navigationBar());
    container->addGestureRecognizer(interactivePopGestureRecognizer());
    layoutBar();
    if (auto top = topViewController()) {
        const auto& v = top->view();
        v->setFrame(frameForChild(*top));
        adjustInsets(*top);
        container->insertSubview(v, 0);
    }
    updateBar();
}

void NavigationController::layoutBar() {
    if (!bar_ || !viewIfLoaded()) return;
    double w = viewIfLoaded()->bounds().width();
    double y = barHidden_ ? -kNavBarBottom : NavigationBar::kStatusBarHeight;
    bar_->setFrame({0, y, w, NavigationBar::kHeight});
}

gfx::Rect NavigationController::frameForChild(const ViewController& child) const {
    gfx::Rect b = viewIfLoaded() ? viewIfLoaded()->bounds() : Screen::main().bounds();
    double top = barHidden_ ? 0 : kNavBarBottom;
    bool underBar = (child.edgesForExtendedLayout() & RectEdge::Top) && bar_ && bar_->isTranslucent();
    if (underBar) top = 0;
    return {0, top, b.width(), b.height() - top};
}

void NavigationController::adjustInsets(ViewController& child) {
    if (!child.automaticallyAdjustsScrollViewInsets()) return;
    auto scroll = std::dynamic_pointer_cast<ScrollView>(child.view());
    if (!scroll) return;
    double top = child.view()->frame().minY() == 0 && !barHidden_ ? kNavBarBottom : 0;
    gfx::EdgeInsets insets = scroll->contentInset();
    if (insets.top == top) return;
    bool atTop = scroll->contentOffset().y == -insets.top;
    insets.top = top;
    scroll->setContentInset(insets);
    if (atTop) scroll->setContentOffset({scroll->contentOffset().x, -top});
}

void NavigationController::viewDidLayoutSubviews() {
    layoutBar();
    if (transition_) return;
    if (auto top = topViewController(); top && top->isViewLoaded()) {
        top->view()->setFrame(frameForChild(*top));
        adjustInsets(*top);
    }
}

std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const {
    if (transition_) return {};
    if (auto top = topViewController()) return {top};
    return {};
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (top && top->presentedViewController()) return top->presentedViewController();
    return top;
}

void NavigationController::updateBar() {
    if (!bar_) return;
    auto top = topViewController();
    std::shared_ptr<NavigationItem> back;
    if (stack_.size() > 1) back = stack_[stack_.size() - 2]->navigationItem();
    bar_->setItems(top ? top->navigationItem() : nullptr, back);
}

void NavigationController::updateBottomBar(bool animated) {
    auto tabs = tabBarController();
    if (!tabs) return;
    bool hide = false;
    for (std::size_t i = 1; i < stack_.size(); ++i) hide |= stack_[i]->hidesBottomBarWhenPushed();
    tabs->setTabBarHidden(hide, animated);
}

bool NavigationController::backSwipeMayBegin() const {
    return stack_.size() > 1 && !transition_ && !presentedViewController();
}

// ---- Stack operations

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) {
        spdlog::warn("pushing a controller that is already in the stack (or none) does nothing");
        return;
    }
    finishRunningTransition();
    auto from = topViewController();
    auto me = std::static_pointer_cast<NavigationController>(self());
    transitionTo(from, controller, Direction::Push, animated, [me, controller] {
        me->stack_.push_back(controller);
        me->addChildViewController(controller);
    });
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    if (stack_.size() < 2) return nullptr;
    finishRunningTransition();
    auto popped = popToViewController(stack_[stack_.size() - 2], animated);
    return popped.empty() ? nullptr : popped.front();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated) {
    auto at = std::find(stack_.begin(), stack_.end(), controller);
    if (at == stack_.end() || controller == topViewController()) return {};
    finishRunningTransition();
    at = std::find(stack_.begin(), stack_.end(), controller);
    std::vector<std::shared_ptr<ViewController>> popped(at + 1, stack_.end());
    auto from = topViewController();
    auto me = std::static_pointer_cast<NavigationController>(self());
    transitionTo(from, controller, Direction::Pop, animated, [me, popped] {
        for (const auto& c : popped) {
            std::erase(me->stack_, c);
            c->removeFromParentViewController();
        }
    });
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    if (stack_.size() < 2) return {};
    return popToViewController(stack_.front(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    finishRunningTransition();
    std::erase(controllers, nullptr);
    auto from = topViewController();
    auto to = controllers.empty() ? nullptr : controllers.back();
    auto me = std::static_pointer_cast<NavigationController>(self());
    auto apply = [me, controllers] {
        for (const auto& c : std::vector(me->stack_))
            if (std::find(controllers.begin(), controllers.end(), c) == controllers.end())
                c->removeFromParentViewController();
        me->stack_ = controllers;
        for (const auto& c : controllers) me->addChildViewController(c);
    };
    if (from == to) {
        apply();
        updateBar();
        updateBottomBar(false);
        return;
    }
    bool wasInStack = std::find(stack_.begin(), stack_.end(), to) != stack_.end();
    transitionTo(from, to, wasInStack ? Direction::Pop : Direction::Push, animated, apply);
}

void NavigationController::transitionTo(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                                        Direction direction, bool animated, std::function<void()> finish) {
    if (!isViewLoaded()) {
        finish();
        return;
    }
    auto container = view();
    auto transition = std::make_unique<Transition>();
    transition->from = from;
    transition->to = to;
    transition->direction = direction;
    transition->animated = animated && from && to && viewWindow();
    transition->appearing = appearState() == AppearState::Appeared || appearState() == AppearState::Appearing;
    // A pushed controller is on the stack before its view loads (its
    // viewDidLoad sees the stack it joins); the arriving view loads before
    // any appearance call.
    if (direction == Direction::Push) finish();
    if (to) to->view();
    if (direction != Direction::Push) finish();
    if (to) {
        const auto& v = to->view();
        v->setTransform({});
        v->setFrame(frameForChild(*to));
        adjustInsets(*to);
        if (from && from->isViewLoaded() && from->view()->superview() == container) {
            if (direction == Direction::Push) container->insertSubviewAbove(v, from->view());
            else container->insertSubviewBelow(v, from->view());
        } else {
            container->insertSubviewBelow(v, navigationBar());
        }
    }
    if (auto d = delegate(); d && to) d->willShowViewController(*this, *to, transition->animated);
    if (transition->appearing) {
        if (from) from->beginAppearanceTransition(false, transition->animated);
        if (to) to->beginAppearanceTransition(true, transition->animated);
    }
    updateBar();
    // The arriving screen answers for the status bar from now on.
    setNeedsStatusBarAppearanceUpdate();
    transition_ = std::move(transition);
    updateBottomBar(transition_->animated);
    if (!transition_->animated) {
        completeTransition(true);
        return;
    }
    double w = container->bounds().width();
    auto fromView = from->view();
    auto toView = to->view();
    gfx::Point fromCenter = fromView->center();
    gfx::Point toCenter = toView->center();
    bool push = direction == Direction::Push;
    toView->setCenter({toCenter.x + (push ? w : -w * kParallax), toCenter.y});
    std::weak_ptr<NavigationController> weakSelf = std::static_pointer_cast<NavigationController>(self());
    Transition* running = transition_.get();
    View::animate(kTransitionDuration, 0, AnimationOptions::CurveEaseInOut,
                  [=] {
                      toView->setCenter(toCenter);
                      fromView->setCenter({fromCenter.x + (push ? -w * kParallax : w), fromCenter.y});
                  },
                  [weakSelf, running](bool) {
                      auto nav = weakSelf.lock();
                      if (nav && nav->transition_.get() == running) nav->completeTransition(true);
                  });
}

void NavigationController::completeTransition(bool) {
    if (!transition_ || transition_->done) return;
    transition_->done = true;
    auto t = std::move(transition_);
    auto top = topViewController();
    if (t->from && t->from != top && t->from->isViewLoaded()) {
        const auto& v = t->from->view();
        v->removeAllAnimations();
        v->removeFromSuperview();
        v->setFrame(frameForChild(*t->from));
    }
    if (t->to && t->to->isViewLoaded()) {
        t->to->view()->removeAllAnimations();
        t->to->view()->setFrame(frameForChild(*t->to));
    }
    if (t->appearing) {
        if (t->from) t->from->endAppearanceTransition();
        if (t->to) t->to->endAppearanceTransition();
    }
    if (auto d = delegate(); d && t->to) d->didShowViewController(*this, *t->to, t->animated);
}

void NavigationController::finishRunningTransition() {
    if (!transition_) return;
    if (transition_->interactive) {
        backSwipe_->setEnabled(false);
        backSwipe_->setEnabled(true);
    }
    if (transition_) completeTransition(true);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (hidden == barHidden_) return;
    barHidden_ = hidden;
    if (!isViewLoaded()) return;
    auto me = std::static_pointer_cast<NavigationController>(self());
    auto change = [me] {
        me->layoutBar();
        if (auto top = me->topViewController(); top && top->isViewLoaded() && !me->transition_)
            top->view()->setFrame(me->frameForChild(*top));
    };
    if (animated) View::animate(0.2, change);
    else change();
}

// ---- The back swipe

void NavigationController::handleBackSwipe() {
    auto state = backSwipe_->state();
    auto container = viewIfLoaded();
    if (!container) return;
    double w = container->bounds().width();
    if (state == GestureRecognizerState::Began) {
        finishRunningTransition();
        if (stack_.size() < 2) return;
        auto t = std::make_unique<Transition>();
        t->from = stack_.back();
        t->to = stack_[stack_.size() - 2];
        t->direction = Direction::Pop;
        t->animated = true;
        t->interactive = true;
        t->appearing = appearState() == AppearState::Appeared || appearState() == AppearState::Appearing;
        const auto& v = t->to->view();
        v->setFrame(frameForChild(*t->to));
        adjustInsets(*t->to);
        container->insertSubviewBelow(v, t->from->view());
        if (auto d = delegate()) d->willShowViewController(*this, *t->to, true);
        if (t->appearing) {
            t->from->beginAppearanceTransition(false, true);
            t->to->beginAppearanceTransition(true, true);
        }
        transition_ = std::move(t);
        return;
    }
    if (!transition_ || !transition_->interactive) return;
    auto fromView = transition_->from->view();
    auto toView = transition_->to->view();
    double cx = w / 2;
    double dx = std::clamp(backSwipe_->translationInView(container.get()).x, 0.0, w);
    auto place = [fromView, toView, cx, w](double moved) {
        fromView->setCenter({cx + moved, fromView->center().y});
        toView->setCenter({cx - w * kParallax * (1 - moved / w), toView->center().y});
    };
    if (state == GestureRecognizerState::Changed) {
        place(dx);
        return;
    }
    bool complete = state == GestureRecognizerState::Ended &&
                    (dx > w / 2 || backSwipe_->velocityInView(container.get()).x > kBackSwipeFlingSpeed);
    Transition* running = transition_.get();
    std::weak_ptr<NavigationController> weakSelf = std::static_pointer_cast<NavigationController>(self());
    double rest = complete ? (w - dx) / w : dx / w;
    double duration = std::max(0.05, kTransitionDuration * rest);
    if (complete) {
        View::animate(duration, 0, AnimationOptions::CurveEaseOut, [place, w] { place(w); },
                      [weakSelf, running](bool) {
                          auto nav = weakSelf.lock();
                          if (!nav || nav->transition_.get() != running) return;
                          auto popped = running->from;
                          std::erase(nav->stack_, popped);
                          popped->removeFromParentViewController();
                          nav->updateBar();
                          nav->updateBottomBar(false);
                          nav->completeTransition(true);
                      });
        return;
    }
    // Called off: the screens go back, their appearance calls reversed.
    if (running->appearing) {
        running->to->beginAppearanceTransition(false, true);
        running->from->beginAppearanceTransition(true, true);
    }
    std::swap(running->from, running->to);
    View::animate(duration, 0, AnimationOptions::CurveEaseOut, [place] { place(0); },
                  [weakSelf, running](bool) {
                      auto nav = weakSelf.lock();
                      if (nav && nav->transition_.get() == running) nav->completeTransition(false);
                  });
}

// ---- Orientation and status bar answers

InterfaceOrientationMask NavigationController::supportedInterfaceOrientations() const {
    if (classHooks().supportedInterfaceOrientations) return classHooks().supportedInterfaceOrientations(*this);
    auto top = topViewController();
    return top ? top->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

bool NavigationController::shouldAutorotate() const {
    if (classHooks().shouldAutorotate) return classHooks().shouldAutorotate(*this);
    auto top = topViewController();
    return top ? top->shouldAutorotate() : true;
}

InterfaceOrientation NavigationController::preferredInterfaceOrientationForPresentation() const {
    if (classHooks().preferredInterfaceOrientationForPresentation)
        return classHooks().preferredInterfaceOrientationForPresentation(*this);
    auto top = topViewController();
    return top ? top->preferredInterfaceOrientationForPresentation() : InterfaceOrientation::Portrait;
}

std::shared_ptr<ViewController> NavigationController::childViewControllerForStatusBarStyle() const {
    if (classHooks().childViewControllerForStatusBarStyle) return classHooks().childViewControllerForStatusBarStyle(*this);
    return nullptr;
}

} // namespace ui
