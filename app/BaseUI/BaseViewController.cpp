#include "app/BaseUI/BaseViewController.h"

#include "app/BaseUI/BaseScreenHUD.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "app/BaseUI/LoadErrorView.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/Reachability.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/Tools/Category/BarButtonItemCustomImage.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/LUtility.h"
#include "app/Tools/QVKeyboardVisibility.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Error.h"
#include "platform/base/Timer.h"
#include "platform/typeset/Font.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/Window.h"

QV_REGISTER_CLASS(BaseViewController, QV_METHOD(goBack), QV_METHOD(customGoBack), QV_METHOD(_dismissHUD))

namespace {

// Bar items are pulled towards the screen edge on current systems.
double baseViewControllerFixedSpace() { return LUtility::isHigherIOS7() ? -5 : 15; }

} // namespace

BaseViewController::BaseViewController() {
    setUpInsets();
    if (auto config = QVApp::sharedApp().config())
        reachability_ = Reachability::reachabilityWithHostName(config->webHostName());
}

BaseViewController::BaseViewController(std::string nibName) : ui::ViewController(std::move(nibName)) { setUpInsets(); }

BaseViewController::~BaseViewController() {
    if (dismissTimer_) dismissTimer_->invalidate();
}

void BaseViewController::setUpInsets() {
    if (DeviceQVAdd::systemVersionByFloat() >= 7) setAutomaticallyAdjustsScrollViewInsets(false);
}

std::string BaseViewController::pageViewName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// ---- Life cycle

void BaseViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdge::Top);
    setStatusBarHidden(false);
    view()->setBackgroundColor(QVColorFromRGB(251, 252, 253));
    auto nav = navigationController();
    if (nav) {
        ui::BarTitleAttributes attributes;
        attributes.font = typeset::Font::systemFont(18);
        attributes.color = ColorQVAdd::colorWithHexString("424448");
        nav->navigationBar()->setTitleTextAttributes(attributes);
    }
    prepareLoadErrorView();
    if (nav && nav->viewControllers().size() >= 2) setGoBackBarButtonItem();
}

void BaseViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    if (!navigationTitleLabel_) return;
    auto nav = navigationController();
    if (!nav) return;
    gfx::Rect bar = nav->navigationBar()->frame();
    navigationTitleLabel_->setFrame({50, 0, bar.width() - 100, bar.height()});
}

void BaseViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    QVAnalytics::shared().beginLogPageView(pageViewName());
    isViewAppear_ = true;
}

void BaseViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    isViewAppear_ = false;
    QVAnalytics::shared().endLogPageView(pageViewName());
    auto window = QVApp::sharedApp().appWindow();
    if (!window) window = ui::Window::keyWindow();
    if (window) window->endEditing(true);
    postNotificationOnMainThreadWithName(kViewControllerDismissNotification, self());
}

// ---- Navigation bar

std::shared_ptr<ui::BarButtonItem> BaseViewController::navigationBackButtonItemWithTarget(
    const std::shared_ptr<base::Object>& target, const char* action) {
    return BarButtonItemCustomImage::rsBarButtonItemWithTitle(std::nullopt, ImageResource::imageForKey("titlebar_back"),
                                                              nullptr, nullptr, target, base::Selector::named(action));
}

void BaseViewController::setGoBackBarButtonItem() {
    navigationItem()->setLeftBarButtonItems({navigationBackButtonItemWithTarget(self(), "goBack")});
}

void BaseViewController::setBackBarButtonItem() {
    navigationItem()->setLeftBarButtonItems({navigationBackButtonItemWithTarget(self(), "customGoBack")});
}

void BaseViewController::setLeftBarButtonItem(std::shared_ptr<ui::BarButtonItem> item) {
    if (item) {
        navigationItem()->setLeftBarButtonItems({std::move(item)});
        return;
    }
    auto nav = navigationController();
    if (nav && nav->viewControllers().size() >= 2) navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItems({});
}

void BaseViewController::setRightBarButtonItem(std::shared_ptr<ui::BarButtonItem> item) {
    std::vector<std::shared_ptr<ui::BarButtonItem>> items{ui::BarButtonItem::fixedSpace(baseViewControllerFixedSpace())};
    if (item) items.push_back(std::move(item));
    navigationItem()->setRightBarButtonItems(std::move(items));
}

void BaseViewController::setupCustomTitleView() {
    if (!navigationTitleLabel_) {
        navigationTitleLabel_ = ui::Label::create();
        navigationTitleLabel_->setTextAlignment(ui::TextAlignment::Center);
        navigationTitleLabel_->setFont(typeset::Font::preferredFont(typeset::Font::TextStyle::Body));
        navigationTitleLabel_->setTextColor(gfx::Color::blackColor());
    }
    navigationItem()->setTitleView(navigationTitleLabel_);
}

void BaseViewController::goBack() {
    if (goBackBlock_) {
        // The block may release the controller's last owner.
        auto keep = self();
        auto block = goBackBlock_;
        block(*this);
        return;
    }
    auto nav = navigationController();
    if (!nav || nav->topViewController().get() != this) return;
    if (nav->viewControllers().size() >= 2) {
        nav->popViewController(true);
        return;
    }
    auto presenting = nav->presentingViewController();
    if (presenting && presenting->presentedViewController() == nav) nav->dismissViewController(true);
}

void BaseViewController::customGoBack() {
    dismissViewController(true, [] {});
}

// ---- HUDs

std::shared_ptr<ui::ProgressHUD> BaseViewController::showTimedHUD(bool animated, const std::string& message) {
    return showTimedHUD(animated, message, kTimedHUDSeconds);
}

std::shared_ptr<ui::ProgressHUD> BaseViewController::showTimedHUD(bool animated, const std::string& message,
                                                                  double hideAfter) {
    removeAllHUDViews(animated);
    if (message.empty()) return nullptr;
    const auto& root = view();
    gfx::Rect bounds = root->bounds();
    auto label = ui::Label::create();
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setFont(typeset::Font::boldSystemFont(14));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(gfx::Color::whiteColor());
    label->setLineBreakMode(typeset::LineBreakMode::CharWrap);
    label->setNumberOfLines(18);
    label->setText(message);
    gfx::Size measured = sizeForFont(message, label->font(), {bounds.width() - 60, bounds.height() - 40},
                                     typeset::LineBreakMode::CharWrap);
    label->setFrame({0, 0, measured.width + 1, measured.height + 1});
    auto container = ui::View::create({0, 0, measured.width + 1 + 15, measured.height + 1 + 15});
    label->setCenter({container->bounds().width() / 2, container->bounds().height() / 2});
    container->addSubview(label);

    auto hud = ui::ProgressHUD::create(root);
    root->addSubview(hud);
    hud->setMode(ui::ProgressHUDMode::CustomView);
    hud->setCustomView(container);
    hud->setMargin(10);
    hud->setYOffset(bounds.height() > 480 ? 0 : -80);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(animated);
    if (hideAfter > 0) hud->hide(animated, hideAfter);
    return hud;
}

void BaseViewController::showChrysanthemumHUD(bool animated) {
    showChrysanthemumHUD(animated, 0, view()->bounds().height());
}

void BaseViewController::showChrysanthemumHUD(bool animated, double yOffset, double height) {
    showBaseScreenSpinnerHUD(view(), animated, yOffset, height);
}

void BaseViewController::removeAllHUDViews(bool animated) {
    if (auto root = viewIfLoaded()) ui::ProgressHUD::hideAllHUDsForView(*root, animated);
}

void BaseViewController::_popupMessage(const std::string& message, double offsetY) {
    if (dismissTimer_) {
        dismissTimer_->invalidate();
        dismissTimer_.reset();
    }
    _dismissHUD();
    auto hud = ui::ProgressHUD::showHUDAddedTo(view(), true);
    hud->setMode(ui::ProgressHUDMode::Text);
    hud->setLabelText(message);
    hud->setBezelCornerRadius(2.5);
    hud->setMargin(10);
    hud->setXOffset(0);
    hud->setYOffset(offsetY);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setBlocksTouches(false);
    hud->setUserInteractionEnabled(false);
    errorHUD_ = hud;
    std::weak_ptr<BaseViewController> weak = std::static_pointer_cast<BaseViewController>(self());
    dismissTimer_ = base::Timer::scheduled(base::fromSeconds(kPopupSeconds), false, [weak](base::Timer&) {
        if (auto controller = weak.lock()) {
            controller->dismissTimer_.reset();
            controller->_dismissHUD();
        }
    });
}

void BaseViewController::_dismissHUD() {
    if (auto root = viewIfLoaded()) {
        auto huds = ui::ProgressHUD::allHUDsForView(*root);
        if (!huds.empty()) huds.back()->hide(true);
    }
    errorHUD_.reset();
}

// ---- Errors and network

void BaseViewController::dealWithError(const base::Error* error) {
    if (!error) return;
    if (codeForError(*error) == "VERSION_UPGRAD") {
        QVApp::sharedApp().requestForceUpdate();
        return;
    }
    std::string text = titleForError(*error);
    if (QVKeyboardVisibility::isVisible() && view()->bounds().width() <= 500) _popupMessage(text, -20);
    else showTimedHUD(true, text);
}

bool BaseViewController::isNetworkAvaliable() const {
    return !reachability_ || reachability_->currentReachabilityStatus() != NotReachable;
}

// ---- Orientation and the status bar

ui::InterfaceOrientationMask BaseViewController::supportedInterfaceOrientations() const {
    return ui::OrientationMask::Portrait;
}

bool BaseViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const {
    return orientation == ui::InterfaceOrientation::Portrait;
}

ui::InterfaceOrientation BaseViewController::preferredInterfaceOrientationForPresentation() const {
    return ui::InterfaceOrientation::Portrait;
}

ui::StatusBarStyle BaseViewController::preferredStatusBarStyle() const { return ui::StatusBarStyle::Default; }

ui::StatusBarAnimation BaseViewController::preferredStatusBarUpdateAnimation() const {
    return ui::StatusBarAnimation::Fade;
}

void BaseViewController::setStatusBarHidden(bool hidden) {
    statusBarHidden_ = hidden;
    setNeedsStatusBarAppearanceUpdate();
}

void BaseViewController::prepareLoadErrorView() {
    if (loadErrorView_) {
        loadErrorView_->removeFromSuperview();
        return;
    }
    const double width = ui::Screen::main().bounds().width();
    loadErrorView_ = LoadErrorView::create({0, 0, width, view()->bounds().height() - 64});
    loadErrorView_->setDelegate(std::dynamic_pointer_cast<LoadErrorViewProtocol>(self()));
}
