#include "platform/ui/TabBarController.h"

#include "platform/ui/Screen.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

TabBarControllerDelegate::~TabBarControllerDelegate() = default;

TabBarController::TabBarController() = default;
TabBarController::~TabBarController() = default;

std::shared_ptr<TabBarController> TabBarController::create() { return std::make_shared<TabBarController>(); }

const std::shared_ptr<TabBar>& TabBarController::tabBar() {
    if (!tabBar_) {
        tabBar_ = TabBar::create();
        std::weak_ptr<TabBarController> weakSelf = std::static_pointer_cast<TabBarController>(self());
        tabBar_->onTap = [weakSelf](std::size_t index) {
            if (auto tabs = weakSelf.lock()) tabs->tapped(index);
        };
    }
    return tabBar_;
}

void TabBarController::loadView() {
    auto container = View::create(Screen::main().bounds());
    container->setBackgroundColor(gfx::Color::whiteColor());
    setView(container);
    container->addSubview(tabBar());
    layoutTabBar();
    if (auto selected = selectedViewController()) {
        const auto& v = selected->view();
        v->setFrame(frameForChild(*selected));
        container->insertSubview(v, 0);
    }
}

void TabBarController::layoutTabBar() {
    if (!tabBar_ || !viewIfLoaded()) return;
    gfx::Rect b = viewIfLoaded()->bounds();
    tabBar_->setFrame({0, b.height() - (tabBarHidden_ ? 0 : TabBar::kHeight), b.width(), TabBar::kHeight});
    tabBar_->setHidden(tabBarHidden_);
}

gfx::Rect TabBarController::frameForChild(const ViewController&) const {
    gfx::Rect b = viewIfLoaded() ? viewIfLoaded()->bounds() : Screen::main().bounds();
    return {0, 0, b.width(), b.height() - (tabBarHidden_ ? 0 : TabBar::kHeight)};
}

void TabBarController::viewDidLayoutSubviews() {
    layoutTabBar();
    if (auto selected = selectedViewController(); selected && selected->isViewLoaded())
        selected->view()->setFrame(frameForChild(*selected));
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers) {
    auto previous = selectedViewController();
    bool showing = appearState() == AppearState::Appeared || appearState() == AppearState::Appearing;
    for (const auto& c : controllers_) {
        if (c == previous && c->isViewLoaded()) {
            if (showing) c->beginAppearanceTransition(false, false);
            c->view()->removeFromSuperview();
            if (showing) c->endAppearanceTransition();
        }
        c->removeFromParentViewController();
    }
    controllers_ = std::move(controllers);
    std::erase(controllers_, nullptr);
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (const auto& c : controllers_) {
        addChildViewController(c);
        items.push_back(c->tabBarItem());
    }
    tabBar()->setItems(items);
    selected_.reset();
    if (!controllers_.empty()) show(0);
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    return selected_ && *selected_ < controllers_.size() ? controllers_[*selected_] : nullptr;
}

void TabBarController::setSelectedIndex(std::size_t index) {
    if (index < controllers_.size()) show(index);
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller) {
    for (std::size_t i = 0; i < controllers_.size(); ++i)
        if (controllers_[i] == controller) show(i);
}

void TabBarController::tapped(std::size_t index) {
    if (index >= controllers_.size() || !controllers_[index]->tabBarItem()->isEnabled()) return;
    auto target = controllers_[index];
    if (auto d = delegate(); d && !d->shouldSelectViewController(*this, *target)) return;
    show(index);
    if (auto d = delegate()) d->didSelectViewController(*this, *target);
}

void TabBarController::show(std::size_t index) {
    if (selected_ == index) return;
    auto from = selectedViewController();
    auto to = controllers_[index];
    bool showing = isViewLoaded() && (appearState() == AppearState::Appeared || appearState() == AppearState::Appearing);
    if (isViewLoaded()) to->view();  // the arriving view loads first
    if (showing && from) from->beginAppearanceTransition(false, false);
    if (showing) to->beginAppearanceTransition(true, false);
    selected_ = index;
    tabBar()->setSelectedIndex(index);
    if (isViewLoaded()) {
        if (from && from->isViewLoaded()) from->view()->removeFromSuperview();
        const auto& v = to->view();
        v->setFrame(frameForChild(*to));
        view()->insertSubviewBelow(v, tabBar());
    }
    if (showing && from) from->endAppearanceTransition();
    if (showing) to->endAppearanceTransition();
    if (auto window = viewWindow()) window->controllersChanged(false);
}

void TabBarController::setTabBarHidden(bool hidden, bool) {
    if (hidden == tabBarHidden_) return;
    tabBarHidden_ = hidden;
    if (!isViewLoaded()) return;
    layoutTabBar();
    if (auto selected = selectedViewController(); selected && selected->isViewLoaded())
        selected->view()->setFrame(frameForChild(*selected));
}

std::vector<std::shared_ptr<ViewController>> TabBarController::appearanceChildren() const {
    if (auto selected = selectedViewController()) return {selected};
    return {};
}

InterfaceOrientationMask TabBarController::supportedInterfaceOrientations() const {
    auto selected = selectedViewController();
    return selected ? selected->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

bool TabBarController::shouldAutorotate() const {
    auto selected = selectedViewController();
    return selected ? selected->shouldAutorotate() : true;
}

} // namespace ui
