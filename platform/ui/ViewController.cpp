#include "platform/ui/ViewController.h"

#include <algorithm>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/ui/AlertController.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewControllerTransitioning.h"
#include "platform/ui/Window.h"

namespace ui {

ViewController::ViewController() = default;
ViewController::ViewController(std::string nibName) : nibName_(std::move(nibName)) {}

ViewController::~ViewController() {
    if (view_) view_->setOwnerController({});
}

std::shared_ptr<ViewController> ViewController::fromInterfaceFile(const std::string& name) {
    for (const auto& object : InterfaceFiles::load(name, nullptr))
        if (auto controller = std::dynamic_pointer_cast<ViewController>(object)) return controller;
    return nullptr;
}

const std::shared_ptr<View>& ViewController::view() {
    if (!view_ && !loadingView_) {
        loadingView_ = true;
        loadView();
        if (!view_) setView(View::create(Screen::main().bounds()));
        loadingView_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    if (view_ == view) return;
    if (view_) view_->setOwnerController({});
    view_ = std::move(view);
    if (view_) view_->setOwnerController(std::static_pointer_cast<ViewController>(self()));
}

void ViewController::loadView() {
    if (!nibName_.empty()) {
        for (const auto& object : InterfaceFiles::load(nibName_, self())) {
            if (auto v = std::dynamic_pointer_cast<View>(object)) {
                setView(v);
                return;
            }
        }
    }
    auto plain = View::create(Screen::main().bounds());
    plain->setBackgroundColor(gfx::Color::whiteColor());
    setView(plain);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        if (appearState_ == AppearState::Appeared || appearState_ == AppearState::Appearing) return;
        view();
        appearState_ = AppearState::Appearing;
        appearanceAnimated_ = animated;
        if (appearanceTrace) appearanceTrace("viewWillAppear", animated);
        viewWillAppear(animated);
    } else {
        if (appearState_ == AppearState::Disappeared || appearState_ == AppearState::Disappearing) return;
        appearState_ = AppearState::Disappearing;
        appearanceAnimated_ = animated;
        if (appearanceTrace) appearanceTrace("viewWillDisappear", animated);
        viewWillDisappear(animated);
    }
    if (shouldAutomaticallyForwardAppearanceMethods())
        for (const auto& child : appearanceChildren()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    bool animated = appearanceAnimated_;
    if (appearState_ == AppearState::Appearing) {
        appearState_ = AppearState::Appeared;
        if (appearanceTrace) appearanceTrace("viewDidAppear", animated);
        viewDidAppear(animated);
    } else if (appearState_ == AppearState::Disappearing) {
        appearState_ = AppearState::Disappeared;
        if (appearanceTrace) appearanceTrace("viewDidDisappear", animated);
        viewDidDisappear(animated);
    } else {
        return;
    }
    if (shouldAutomaticallyForwardAppearanceMethods())
        for (const auto& child : appearanceChildren()) child->endAppearanceTransition();
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this) return;
    auto me = sharedController();
    if (child->parentViewController() == me) return;
    child->removeFromParentViewController();
    child->willMoveToParentViewController(me);
    children_.push_back(child);
    child->parent_ = me;
}

void ViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent) return;
    auto me = sharedController();
    std::erase(parent->children_, me);
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    navigationItem()->setTitle(title_);
    if (tabBarItem_ && tabBarItem_->title().empty()) tabBarItem_->setTitle(title_);
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
    if (!navigationItem_) {
        navigationItem_ = std::make_shared<NavigationItem>();
        navigationItem_->setTitle(title_);
    }
    return navigationItem_;
}

const std::shared_ptr<TabBarItem>& ViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = std::make_shared<TabBarItem>();
        tabBarItem_->setTitle(title_);
    }
    return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) { tabBarItem_ = std::move(item); }

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (auto c = parentViewController(); c; c = c->parentViewController())
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(c)) return nav;
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto c = parentViewController(); c; c = c->parentViewController())
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(c)) return tabs;
    return nullptr;
}

std::shared_ptr<Window> ViewController::viewWindow() const { return view_ ? view_->window() : nullptr; }

std::shared_ptr<Responder> ViewController::nextResponder() const {
    if (!view_) return nullptr;
    return view_->superview();
}

std::string ViewController::description() const {
    return fmt::format("<{} {}>", className(), title_);
}

void ViewController::setNeedsStatusBarAppearanceUpdate() {
    if (auto window = viewWindow()) window->controllersChanged(false);
}

// ---- Presentation

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
    if (!controller || controller.get() == this) return;
    if (auto alert = std::dynamic_pointer_cast<AlertController>(controller)) {
        alert->showAlert(std::move(completion));
        return;
    }
    // Full screen: the root of this controller's family presents.
    auto presenter = sharedController();
    while (auto parent = presenter->parentViewController()) presenter = parent;
    if (controller->presentingViewController() || controller->parentViewController()) {
        spdlog::warn("{} is already shown; not presenting it again", controller->description());
        return;
    }
    // As the phone does: nesting would leave the screen in between with
    // appearance calls that never pair up.
    if (presenter->presented_) {
        spdlog::warn("{} already presents {}; not presenting {}", presenter->description(),
                     presenter->presented_->description(), controller->description());
        return;
    }
    if (controller->modalPresentationStyle_ == ModalPresentationStyle::Custom) {
        auto delegate = controller->transitioningDelegate();
        auto animator = delegate ? delegate->animationControllerForPresentedController(controller, presenter) : nullptr;
        presenter->presentCustom(controller, animator, animated, std::move(completion));
        return;
    }
    auto window = presenter->viewWindow();
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    controller->beingPresented_ = true;
    const auto& view = controller->view();
    gfx::Rect bounds = window ? window->controllerBounds() : Screen::main().bounds();
    view->setFrame(bounds);
    if (window) window->addSubview(view);
    if (window) window->controllersChanged(true);
    presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    std::weak_ptr<ViewController> weakPresenter = presenter;
    std::weak_ptr<ViewController> weakPresented = controller;
    auto finish = [weakPresenter, weakPresented, completion = std::move(completion)](bool) {
        auto presented = weakPresented.lock();
        if (presented) presented->beingPresented_ = false;
        if (auto p = weakPresenter.lock()) {
            if (p->presented_ == presented && p->view_) p->view_->setHidden(true);
            p->endAppearanceTransition();
        }
        if (presented) presented->endAppearanceTransition();
        if (completion) completion();
    };
    if (animated && window) {
        gfx::Point center = view->center();
        view->setCenter({center.x, center.y + bounds.height()});
        View::animate(kPresentDuration, 0, AnimationOptions::CurveEaseInOut, [view, center] { view->setCenter(center); },
                      finish);
    } else {
        finish(true);
    }
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    if (auto alert = dynamic_cast<AlertController*>(this); alert && alert->isShowing()) {
        alert->dismissAlert(animated, std::move(completion));
        return;
    }
    if (presented_) {
        dismissPresented(animated, std::move(completion));
    } else if (auto presenting = presenting_.lock()) {
        presenting->dismissPresented(animated, std::move(completion));
    } else if (auto parent = parentViewController()) {
        parent->dismissViewController(animated, std::move(completion));
    } else if (completion) {
        completion();
    }
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion) {
    auto presented = presented_;
    if (!presented) {
        if (completion) completion();
        return;
    }
    if (presented->presented_) {
        // Deepest first, without animation; then this one as asked.
        std::weak_ptr<ViewController> weakSelf = sharedController();
        presented->dismissPresented(false, [weakSelf, animated, completion = std::move(completion)]() mutable {
            if (auto self = weakSelf.lock()) self->dismissPresented(animated, std::move(completion));
        });
        return;
    }
    if (presented->beingDismissed_) return;
    if (presented->transitionContainer_) {
        dismissCustom(presented, animated, std::move(completion));
        return;
    }
    presented->beingDismissed_ = true;
    if (view_) view_->setHidden(false);
    presented->beginAppearanceTransition(false, animated);
    beginAppearanceTransition(true, animated);
    std::weak_ptr<ViewController> weakSelf = sharedController();
    auto finish = [weakSelf, presented, completion = std::move(completion)](bool) {
        auto window = presented->viewWindow();
        if (presented->view_) presented->view_->removeFromSuperview();
        presented->beingDismissed_ = false;
        presented->presenting_.reset();
        auto self = weakSelf.lock();
        if (self && self->presented_ == presented) self->presented_.reset();
        presented->endAppearanceTransition();
        if (self) self->endAppearanceTransition();
        if (window) window->controllersChanged(true);
        if (completion) completion();
    };
    const auto& view = presented->view_;
    if (animated && view && view->window()) {
        gfx::Point center = view->center();
        double height = view->bounds().height();
        View::animate(kPresentDuration, 0, AnimationOptions::CurveEaseInOut,
                      [view, center, height] { view->setCenter({center.x, center.y + height}); }, finish);
    } else {
        finish(true);
    }
}

} // namespace ui
